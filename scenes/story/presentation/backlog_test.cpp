/*
 * Drives the story backlog through a test stage: log entries are appended, their heights are
 * measured in off-screen copies, and rows are then built from them, scrolled and jumped from.
 * Heights arrive a frame after an entry is added, so the tests that build rows run a frame between
 * adding entries and calling InitItemList. A row's node carries the index of its log entry as its
 * name, which is how the tests tell which entries are on view. The jump tests play a short script
 * first and then read the recorded presentation calls and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/presentation/adv_menu_controller.h"
#include "scenes/story/presentation/backlog_item_controller.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::testing::StoryFixture;

class BacklogTest : public StoryFixture {
 protected:
  // The panel is assembled under an inactive holder and switched on only when the whole layout
  // exists, then hidden, as a backlog is before it is opened. RowOf and the row tests therefore
  // activate it again.
  void Build() {
    engine::Node* holder = engine::Node::Create("stage", root);
    holder->SetActive(false);
    layout = BuildBacklog(holder);
    holder->SetActive(true);
    layout.panel->Hide();
    manager->presentation.backlog = layout.panel;
  }
  // Appends an entry as the story does, measuring its height.
  void Add(const std::string& name, const std::string& text, const std::string& choice = "") {
    // The entry has to be in the log before it is measured, since SetItemHeight takes an index,
    // here the last one.
    auto item = std::make_shared<manager::LogItem>();
    item->CharaName = name;
    item->Text = text;
    item->ChoiceSelect = choice;
    item->ChoiceAnswer = choice.empty() ? "" : "answer";
    manager->Log.push_back(item);
    layout.panel->SetItemHeight(static_cast<int>(manager->Log.size()) - 1);
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& rect : layout.list->itemList) names.push_back(rect->GetNode()->Name());
    return names;
  }
  engine::RectTransform* Content() const { return layout.list->GetNode()->GetRectTransform(); }

  BacklogLayout layout;
};

// Entry 0 shows a name whatever it is. Entry 3 goes from "Aya" to an empty name, which still
// counts as a change of speaker, while entry 4 repeats the empty name and so is a plain Choice.
TEST_F(BacklogTest, ANameShowsAtTheFirstEntryAndWhereTheSpeakerChanges) {
  Create();
  for (auto [name, choice] : std::vector<std::pair<std::string, std::string>>{
           {"Aya", ""}, {"Aya", ""}, {"Aya", "which?"}, {"", ""}, {"", "which?"}, {"Bob", "which?"}}) {
    auto item = std::make_shared<manager::LogItem>();
    item->CharaName = name;
    item->ChoiceSelect = choice;
    manager->Log.push_back(item);
  }
  std::vector<ItemType> types;
  for (size_t i = 0; i < manager->Log.size(); ++i) {
    types.push_back(BacklogItemController::GetItemType(*manager->Log[i], static_cast<int>(i)));
  }
  EXPECT_EQ(types, (std::vector<ItemType>{ItemType::NameAndMessage, ItemType::Message, ItemType::Choice,
                                          ItemType::NameAndMessage, ItemType::Choice, ItemType::NameAndChoice}));
}

TEST_F(BacklogTest, HeightsAreMeasuredAFrameLaterInPoolsThatGrowOnlyWithinOneFrame) {
  Create();
  Build();
  Add("Aya", "一行");
  Add("Bob", "一\n二\n三");
  // Nothing is measured within the frame of the call, so the height still has its initial 0.
  EXPECT_FLOAT_EQ(manager->Log[0]->ItemHeight, 0);
  EXPECT_EQ(layout.panel->NameAndMessageItemTemplates.size(), 2u);  // both busy in this frame
  Frames(1);
  // Padding 12 + 12, the name area 40 and spacing 8, then 28 per line.
  EXPECT_FLOAT_EQ(manager->Log[0]->ItemHeight, 100);
  // Three lines: 24 of padding + 40 + 8 + 3 * 28 = 156, against 24 + 40 + 8 + 28 = 100 for one
  // line.
  EXPECT_FLOAT_EQ(manager->Log[1]->ItemHeight, 156);
  // Only the first "Cid" entry changes the speaker and needs a name template; the second uses a
  // message template, so the name pool has no reason to grow.
  Add("Cid", "一行");
  Add("Cid", "続き");
  Frames(1);
  EXPECT_EQ(layout.panel->NameAndMessageItemTemplates.size(), 2u);  // a free copy is reused
  EXPECT_FLOAT_EQ(manager->Log[2]->ItemHeight, 100);
  EXPECT_FLOAT_EQ(manager->Log[3]->ItemHeight, 52);  // no name area
}

TEST_F(BacklogTest, AShortBacklogHasARowPerEntryAndNeverShifts) {
  Create();
  Build();
  // The speakers run Aya, Aya, Bob, Aya, Aya, so the heights are 100, 52, 100, 100, 52. Each row's
  // y is minus the sum of the heights before it, which gives 0, -100, -152, -252, -352 below.
  for (int i = 0; i < 5; ++i) Add(i == 2 ? "Bob" : "Aya", "line " + std::to_string(i));
  Frames(1);
  layout.panel->SetActive(true);
  layout.panel->InitItemList();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  std::vector<float> ys;
  for (const auto& rect : layout.list->itemList) ys.push_back(rect->AnchoredPosition().y);
  EXPECT_EQ(ys, (std::vector<float>{0, -100, -152, -252, -352}));
  Content()->SetAnchoredPosition({0, 0});
  layout.list->Scroll();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(BacklogTest, ALongBacklogKeepsNineRowsAndRefillsTheEndThatLeavesTheView) {
  Create();
  Build();
  for (int i = 0; i < 30; ++i) Add("Aya", "line " + std::to_string(i));
  Frames(1);
  layout.panel->SetActive(true);
  layout.panel->InitItemList();
  // Just the first entry shows a name, so one height of 100 and 29 of 52 make 1608.
  const float total = 100 + 29 * 52;
  EXPECT_FLOAT_EQ(Content()->RectSize().y, total);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"21", "22", "23", "24", "25", "26", "27", "28", "29"}));
  // Row 21 lies below entry 0 and the twenty entries 1 to 20: -(100 + 1040) = -1140.
  EXPECT_FLOAT_EQ(layout.list->itemList[0]->AnchoredPosition().y, -(100 + 20 * 52));
  const float end = Content()->AnchoredPosition().y;
  // Up by a little more than the last row: entry 20 comes in at the top.
  Content()->SetAnchoredPosition({0, end - 53});
  layout.list->Scroll();
  EXPECT_EQ(RowNames().front(), "20");
  EXPECT_EQ(RowNames().back(), "28");
  EXPECT_FLOAT_EQ(layout.list->itemList[0]->AnchoredPosition().y, -(100 + 19 * 52));
  // The row that moved to the front of itemList must also be the first child, so that node order
  // and list order agree.
  EXPECT_EQ(layout.list->itemList[0]->GetNode()->GetSiblingIndex(), 0);
  // And back down: entry 29 returns at the bottom.
  Content()->SetAnchoredPosition({0, end});
  layout.list->Scroll();
  EXPECT_EQ(RowNames().back(), "29");
  EXPECT_FLOAT_EQ(layout.list->itemList.back()->AnchoredPosition().y, -(100 + 28 * 52));
}

class BacklogJumpTest : public BacklogTest {
 protected:
  // Two taps after the start bring all three lines into the log. The calls recorded on the way are
  // cleared, so that rec.calls.front() is the first call made by the jump itself.
  void Play() {
    commands::TestCommandClasses().clear();
    Start("【Aya】：一\n【Aya】：二\n【Bob】：三\n", [this] { Build(); });
    for (int i = 0; i < 2; ++i) Tap();
    Frames(2);
    ASSERT_EQ(manager->Log.size(), 3u);
    rec.ClearCalls();
  }
  // Indexing itemList by entry works because three entries are few enough for each to have its own
  // row.
  BacklogItemController* RowOf(int entry) {
    layout.panel->SetActive(true);
    layout.panel->InitItemList();
    return layout.list->itemList[static_cast<size_t>(entry)]->GetNode()->GetComponent<BacklogItemController>();
  }
};

TEST_F(BacklogJumpTest, TheRowJumpAsksTheStoryDialogFadesOutCutsTheBacklogAndRestoresTheEntry) {
  Play();
  manager->Log[1]->MessageMode = 3;
  RowOf(1)->OnJumpButtonClick();
  Frames(3);
  EXPECT_EQ(rec.calls.front(), "dialog.Show(ジャンプしますか？, 0)");
  EXPECT_TRUE(rec.Called("overlay.FadeOut()"));
  EXPECT_TRUE(rec.Called("film.Time(0)"));
  EXPECT_TRUE(rec.Called("background.Init()"));
  EXPECT_FALSE(layout.panel->IsShown());
  EXPECT_TRUE(manager->Active);
  EXPECT_TRUE(rec.Called("overlay.FadeIn()"));
  // Jumping to entry 1 keeps entry 0 and cuts the rest, so one entry is certain and a second
  // depends on how far the replay has come.
  ASSERT_GE(manager->Log.size(), 1u);
  EXPECT_EQ(manager->Log[0]->Text, "一");
  EXPECT_LE(manager->Log.size(), 2u);  // the entry itself comes back when its line shows again
}

TEST_F(BacklogJumpTest, TheContentJumpAsksTheHostDialogAndCancellingLeavesEverythingAsItWas) {
  Play();
  std::vector<std::string> titles;
  bool jump = false;
  manager->DialogFunc = [&](std::string message, std::string yesTitle, std::string noTitle, manager::Callback yes,
                            manager::Callback no, bool mute) -> engine::Task<void> {
    // The host dialog has its buttons the other way round: the yes title is the one that cancels
    // and the no title the one that jumps. Hence a jump calls `no`.
    titles = {message, yesTitle, noTitle, mute ? "muted" : "sound"};
    (jump ? no : yes)();
    return engine::CompletedTask();
  };
  BacklogItemComponentController* content = RowOf(2)->Content(ItemType::NameAndMessage);
  ASSERT_NE(content, nullptr);
  engine::Forget(content->OnJumpButtonClick());
  Frames(2);
  EXPECT_EQ(titles, (std::vector<std::string>{"ジャンプしますか？", "やめる", "ジャンプする", "muted"}));
  EXPECT_EQ(manager->Log.size(), 3u);
  EXPECT_FALSE(rec.Called("overlay.FadeOut()"));

  jump = true;
  // Holding the old entry keeps its memory in use, so the pointer comparison further down proves
  // that a new entry was made.
  const manager::LogItemPtr newest = manager->Log[2];
  newest->MessageMode = 0;
  engine::Forget(content->OnJumpButtonClick());
  Frames(3);
  EXPECT_TRUE(rec.Called("overlay.FadeOut()"));
  EXPECT_EQ(manager->MessageMode, 0);
  EXPECT_TRUE(rec.Called("overlay.FadeIn()"));
  // Only the newest entry went; replaying its line made it anew.
  ASSERT_EQ(manager->Log.size(), 3u);
  EXPECT_NE(manager->Log[2], newest);
  EXPECT_EQ(manager->Log[2]->Text, "三");
}

TEST_F(BacklogTest, TheSandboxMenuFollowsTheEnginesSkipAndRebuildsTheBacklogAtEachOpening) {
  Create();
  Build();
  engine::Node* menuNode = engine::Node::Create("Menu", root);
  auto* menu = menuNode->AddComponent<kavro::scenes::adv::sandbox::AdvMenuController>();
  menu->_toggleSkip = engine::Node::Create("Skip", menuNode)->AddComponent<engine::ui::Toggle>();
  menu->_backLog = layout.panel->GetNode();
  menu->_toggleSkip->SetIsOn(true);
  menu->SettingSkip();
  EXPECT_EQ(manager->Skip, 5);
  Frames(2);  // the engine runs the command it was handed on to
  // The toggle and the skip value are set afresh here, so the next frames test only how the menu
  // follows manager->Skip.
  menu->_toggleSkip->SetIsOn(true);
  manager->Skip = 5;  // a story that keeps skipping
  Frames(1);
  EXPECT_TRUE(menu->_toggleSkip->IsOn());
  manager->Skip = -1;  // a tap on the story ends the skip
  Frames(1);
  EXPECT_FALSE(menu->_toggleSkip->IsOn());

  for (int i = 0; i < 3; ++i) Add("Aya", "line");
  Frames(1);
  menu->OpenBackLog();  // no rows yet: only shown
  EXPECT_TRUE(layout.panel->IsShown());
  EXPECT_TRUE(layout.list->itemList.empty());
  layout.panel->InitItemList();
  // Kept to be compared by address after the next opening, which replaces the row nodes.
  engine::Node* firstRow = layout.list->itemList[0]->GetNode();
  Add("Aya", "more");
  Frames(1);
  menu->OpenBackLog();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_NE(layout.list->itemList[0]->GetNode(), firstRow);
}

}  // namespace
}  // namespace adv
