/*
 * Drives the mission screen with made-up player records and checks the requests sent, the dialogs
 * opened and the list shown. Records and Main write the player's missions as text, Open enters the
 * screen with them, and Row finds a row by the id of its bound mission. Claims start by a tap or
 * by a direct call to Claim. They run as tasks, so a test lets them finish with Settle before it
 * reads results, and gives animations some Frames.
 */
#include <gtest/gtest.h>

#include "engine/task/when_all.h"
#include "engine/ui/pointer_test_support.h"
#include "screens/home/home_sub_test_support.h"
#include "screens/home/missions/mission_scene.h"

namespace kavro::scenes::home::mission {
namespace {

using testing::HomeSubScreenTest;

// Main missions 11 (3 to do), 12 (1, then 2 more per clear) and the unknown 99.
std::string Records(const std::string& main) { return "mission { id: 1" + main + " } Inventory { }"; }
// Main(12, 3, 1) gives " main_mission { id: 12 count: 3 clear_count: 1 }". The leading space lets
// several results be joined into one record. A received date is what marks the mission as claimed.
std::string Main(int id, int count, int clears = 0, bool received = false) {
  return " main_mission { id: " + std::to_string(id) + " count: " + std::to_string(count) +
         " clear_count: " + std::to_string(clears) + (received ? " received_date { seconds: 1704067200 }" : "") + " }";
}

class MissionTest : public HomeSubScreenTest {
 public:
  // Returns void because ASSERT_EQ leaves the function with a plain return.
  void Open(const std::string& records) {
    Arrive("Mission", records);
    ASSERT_EQ(Current(), "Mission");
  }
  static MissionScene* Missions() { return Screen<MissionScene>("Mission"); }
  // Searches the rows of the whole screen, not of one list, and returns null when no row is bound
  // to that id.
  static MissionItem* Row(int id) {
    for (auto* row : All<MissionItem>("Mission"))
      if (auto bound = row->Bound(); bound && bound->Id() == id) return row;
    return nullptr;
  }
};

TEST_F(MissionTest, OnlyACompleteUnclaimedMissionWithItsMasterRowIsClaimed) {
  struct Case {
    const char* name;
    std::string main;
    int id;
    bool claimed;
  };
  // Mission 11 needs 3, so counts 3 and 7 are complete and 2 is not. Mission 12 needs 1 at first
  // and 2 more per clear: after one clear that is 1 + 2 * 1 = 3, so 3 passes and 2 falls short.
  const Case cases[] = {
      {"complete", Main(11, 3), 11, true},
      {"past its count", Main(11, 7), 11, true},
      {"not complete", Main(11, 2), 11, false},
      {"claimed already", Main(11, 3, 0, true), 11, false},
      {"repeating, one clear: needs 1 + 2", Main(12, 3, 1), 12, true},
      {"repeating, one clear, short", Main(12, 2, 1), 12, false},
      {"without its master row", Main(99, 0), 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Records(c.main));
    // Counted before the tap, so that the comparison below sees only what this case adds.
    const size_t dialogs = shell->dialogs.size();
    // The unknown mission 99 must have a row too; otherwise its case would not reach the refusal
    // in the claim.
    ASSERT_TRUE(Row(c.id));
    Tap("Mission", "Mission/MainList/Content/" + Row(c.id)->GetNode()->Name());
    Settle();
    EXPECT_EQ(Sent("ActionGetUserMission"), c.claimed ? std::vector<std::string>{"id: " + std::to_string(c.id)}
                                                       : std::vector<std::string>{});
    EXPECT_EQ(shell->dialogs.size(), dialogs + (c.claimed ? 1 : 0));
  }
}

TEST_F(MissionTest, AClaimSaysWhatWentToThePresentBoxUnderTheShellAndAFailureSaysNothing) {
  Open(Records(Main(11, 3)));
  auto* row = Row(11);
  engine::Forget(row->Claim());
  Settle();
  ASSERT_TRUE(row->LastMessageBox());
  // One line per reward in the order of GetRewardDisplayList, admiral, battleark, item, with the
  // closing sentence last.
  EXPECT_EQ(LastDialog()->spec.message,
            "《【選民派】レアリティ4 ベルナ 》\n《 ラヴエゼデ 》\n《 建造資材A 》\nプレゼントボックスに付与しました");
  EXPECT_EQ(LastDialog()->ButtonNames(), std::vector<std::string>{"OK"});
  EXPECT_FALSE(LastDialog()->spec.parent);
  // The reward waits in the box; the mission now answers with the refusal.
  EXPECT_EQ(api::DataManager::User()->Inventory()->UnreceivedPresentsCount(), 1);
  EXPECT_TRUE(row->Bound() && row->Bound()->IsReceive());

  Open(Records(Main(11, 3)));
  // Two faults for the two sends expected below: one claim sends its request twice before it gives
  // up.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionGetUserMission"}});
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionGetUserMission"}});
  engine::Forget(Row(11)->Claim());
  Settle();
  EXPECT_EQ(Sent("ActionGetUserMission").size(), 2u);
  // The failed claim ends before the message is opened, so the row has none to point to.
  EXPECT_FALSE(Row(11)->LastMessageBox());
  EXPECT_FALSE(Row(11)->Bound()->IsReceive());
}

// Rows stand on their own spots: a tap on the second row claims that row's mission, and a
// tab shows its list alone.
TEST_F(MissionTest, TheSecondRowClaimsItsOwnMissionByPointerAndATabShowsOneList) {
  Open(Records(Main(11, 3) + Main(12, 1)));
  ASSERT_TRUE(Row(11) && Row(12));
  // If the rows lay on one spot, the tap below could reach the wrong one and still look like a
  // working click.
  EXPECT_NE(Centre(Row(11)->GetNode()), Centre(Row(12)->GetNode()));
  TapNode(Row(12)->GetNode());
  // Mission 12 has no clears here, so its count of 1 is already enough.
  EXPECT_EQ(Sent("ActionGetUserMission"), std::vector<std::string>{"id: 12"});
  auto* s = Missions();
  Tap("Mission", "Mission/Tabs/Weekly");
  // Time for the animator to take the trigger and enter the state that switches the lists.
  Frames(20);
  EXPECT_TRUE(s->WeeklyListScroll->GetNode()->ActiveSelf());
  for (auto* other : {s->MainListScroll.Get(), s->DailyListScroll.Get(), s->MemberListScroll.Get()})
    EXPECT_FALSE(other->GetNode()->ActiveSelf()) << other->GetNode()->Name();
}

TEST_F(MissionTest, ADoubleTapClaimsOnce) {
  Open(Records(Main(11, 3) + Main(12, 1)));
  auto first = Row(11)->Claim();
  // Nothing runs between the two calls, so the first claim still holds the screen's pass. The
  // second, though on another row, finds it taken and completes at once without waiting for a
  // sound or a reply.
  auto second = Row(12)->Claim();
  EXPECT_TRUE(second.IsCompleted());
  Settle();
  EXPECT_EQ(Sent("ActionGetUserMission"), std::vector<std::string>{"id: 11"});
}

TEST_F(MissionTest, TabsSetTheirTriggerOnlyWhenSelectedAndTheAdvisorHasItsThreeLines) {
  Open(Records(Main(11, 3)));
  auto* s = Missions();
  const auto& lines = s->MessageWindow->Messages;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].Text, "達成したミッションの報酬は、ボックスから受け取れます。");
  EXPECT_EQ(lines[0].AdmiralImageName, "kvr1A01Z+kvr1H03Za");
  EXPECT_EQ(lines[2].AdmiralImageName, "kvr1A01Z+kvr1H02Za");
  ExpectAdvisorWearsTheShownFace(*s->MessageWindow);
  Tap("Mission", "Mission/Tabs/Weekly");
  EXPECT_EQ(s->ListSelector->SelectedIds, std::vector<int64_t>{3});
  // The animator may already have used up the trigger by now, so either the set trigger or the
  // state it leads to is accepted.
  EXPECT_TRUE(s->MissionAnimator->IsTriggerSet("Weekly") ||
              s->MissionAnimator->GetCurrentAnimatorStateInfo(0).IsName("Weekly"));
  // With nothing selected, ScrollTop must not set the trigger, yet it still moves the list from
  // the bottom, 0, to the top, 1.
  s->ListSelector->SelectedIds.clear();
  s->MainListScroll->SetVerticalNormalizedPosition(0);
  s->MainListScrollTop();
  EXPECT_FALSE(s->MissionAnimator->IsTriggerSet("Main"));
  EXPECT_EQ(s->MainListScroll->VerticalNormalizedPosition(), 1);
}

// A copy of the advisor's window (its node instantiated, as a template is) shows its own next
// line when pressed by pointer; the original keeps its line.
TEST_F(MissionTest, ACopiedAdvisorWindowShowsItsNextLineWhenPressed) {
  Open(Records(Main(11, 3)));
  controls::messagewindow::MessageWindow* original = Missions()->MessageWindow.Get();
  ASSERT_TRUE(original);
  engine::Node* copied = engine::Node::Instantiate(*original->GetNode(), original->GetNode()->Parent());
  auto* copy = copied->GetComponent<controls::messagewindow::MessageWindow>();
  // The copy must refer to its own text node. Had it kept the original's, the tap would change the
  // original's line.
  ASSERT_TRUE(copy && copy->HyphenationText && copy->HyphenationText != original->HyphenationText);
  Frames(40);  // the copy's first line
  const auto& lines = copy->Messages;
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(copy->HyphenationText->text, lines[0].Text);
  // Copied before the tap, to compare with the original's text afterwards.
  const std::string kept = original->HyphenationText->text;
  ASSERT_TRUE(engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).Tap(copied));
  Frames(40);
  EXPECT_EQ(copy->HyphenationText->text, lines[1].Text);
  EXPECT_EQ(original->HyphenationText->text, kept);
}

}  // namespace
}  // namespace kavro::scenes::home::mission
