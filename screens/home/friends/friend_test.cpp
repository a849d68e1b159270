/*
 * Drives the friend screen through a devserver and checks its lists, searches, requests, answers,
 * lent units and support tab. Each test passes record text to Open, which arrives at Home, drops
 * the calls recorded so far and changes to "Friend". The test then acts by pointer or by running
 * the scene's own tasks, and reads the result from the scene's lists, the dialogs shown and the
 * calls the server recorded. Expectations on Sent count from the last ClearRecords, so the order
 * of Open, SearchFor and the checks matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "binding/data_binding.h"
#include "engine/platform/device.h"
#include "engine/task/when_all.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/event_system.h"
#include "screens/home/friends/friend_scene.h"
#include "screens/home/home_sub_test_support.h"

namespace kavro::scenes::home::friends {
namespace {

using testing::HomeSubScreenTest;

// The player is 123456789. Relations: 200000001 a friend, 200000002 asks to be one, 200000003
// waits for the player's request, 200000004 blacklisted.
std::string Profile(int64_t code, const std::string& name, const std::string& lent = "") {
  // The lent text goes inside the item's braces, so a profile without it simply has no lent unit.
  return " items { user_name: \"" + name + "\" friend_code: " + std::to_string(code) + " user_level: 10" + lent + " }";
}
// Stands above kProfiles on purpose: strings at namespace scope in one source file are initialized
// in order of definition, and kProfiles copies this one.
const std::string kLent = " all { admiral { id: 901 admiral_id: 2 level: 5 } battleark { id: 902 battleark_id: 1 level: 3 } }";
// Relations and profiles are separate blocks, so a profile can exist without a relation, as
// 200000005 does in kProfiles.
std::string Records(const std::string& relations, const std::string& profiles) {
  return "friends {" + relations + "} user_api_response { friend {" + profiles + "} }";
}
std::string Relation(int64_t code, const char* status) {
  // The relation's own id is the code's last two digits: 200000003 gives id 3, while friend_id
  // keeps the whole number.
  return " items { id: " + std::to_string(code % 100) + " friend_id: " + std::to_string(code) +
         " status: FRIEND_STATUS_" + status + " }";
}
const std::string kRelations = Relation(200000001, "FRIEND") + Relation(200000002, "CONFIRM") +
                               Relation(200000003, "PENDING") + Relation(200000004, "BLACK");
// Holds two profiles with no relation: 200000005, a stranger to be found by a search, and
// 123456789, the player, for the search that must be refused.
const std::string kProfiles = Profile(200000001, "アキラ", kLent) + Profile(200000002, "ミナト") +
                              Profile(200000003, "ソラ") + Profile(200000004, "クロ") + Profile(200000005, "ハル") +
                              Profile(123456789, "提督");

class FriendTest : public HomeSubScreenTest {
 public:
  // The friend screen with these scene parameters, reached from Home.
  void Open(std::shared_ptr<core::SceneData> data = nullptr, const std::string& records = Records(kRelations, kProfiles)) {
    // Arriving at Home sends calls of its own, so the records are cleared before the change of
    // scene; what Sent returns afterwards begins with the friend screen's load.
    Arrive("Mission", records);
    server->ClearRecords();
    Run(core::GameManager::ChangeScene("Friend", data, core::GameManager::LoadingType::Fast, true));
    Settle();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(Current(), "Friend");
  }
  // Belongs to the screen loaded now, which is why tests ask for it again after another Open.
  static FriendScene* Friends() { return Screen<FriendScene>("Friend"); }
  static std::vector<std::string> Names(const std::vector<SupportPtr>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s->UserName());
    return out;
  }
  static std::vector<int64_t> Selected() { return Friends()->Selector->SelectedIds; }
  // Gives the first match, or null when no entry has the name.
  static SupportPtr Of(const std::vector<SupportPtr>& list, const std::string& name) {
    for (const auto& s : list)
      if (s->UserName() == name) return s;
    return nullptr;
  }
  // Completes the enum name from its ending: "ERROR_1" becomes FRIEND_API_STATUS_ERROR_1. It must
  // be called before the action that is to receive the answer.
  void Status(const char* call, const char* status) {
    server->Answer(call, std::string("user { user_api_response { friend_api_status: FRIEND_API_STATUS_") + status + " } }");
  }
  // As a player: the search button opens the dialog, the id is typed into its field (emptied
  // first, as the player would) and the dialog's search button sends it.
  void SearchFor(const std::string& text) {
    // A refused search leaves the dialog open, so a second SearchFor in a row types into it
    // without tapping the button again.
    if (!Friends()->SearchFriendDialog->IsOpen()) {
      Tap("Friend", "Friend/Search");
      Frames(30);
    }
    Friends()->SearchIdField->SetText("");
    Tap("Friend", "Friend/Dialogs/SearchFriendDialog/SearchId");
    engine::ui::EventSystem::Type(text);
    Frames(1);
    Tap("Friend", "Friend/Dialogs/SearchFriendDialog/Buttons/Button0");
    Settle();
    Frames(30);
  }
};

// The scene data decides the first tab: a SelectId leads to tab 4 even beside SelectMode 3,
// otherwise SelectMode counts, and without either it is tab 1.
TEST_F(FriendTest, TheModeComesFromTheSearchFirstThenTheTabAndTheListsFromTwoBatches) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> data;
    std::vector<int64_t> selected;
  };
  const Case cases[] = {
      {"no keys: the friend list", {}, {1}},
      {"the request tab", {{"SelectMode", "2"}}, {2}},
      {"an unknown mode selects nothing", {{"SelectMode", "4"}}, {}},
      {"a stored search wins and selects the search tab", {{"SelectMode", "3"}, {"SelectId", "200000005"}}, {4}},
  };
  // Each Open clears the recorded calls, so the checks after the loop see the calls of the last
  // case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = std::make_shared<core::SceneData>();
    for (const auto& [k, v] : c.data) data->Set(k, v);
    Open(data);
    // The stored search is started by the load, not awaited by it.
    Until([&] { return Selected() == c.selected; });
    EXPECT_EQ(Selected(), c.selected);
  }
  // The last case: the blacklisted relation is not asked for, the search id is appended.
  // The load's reload and the stored search's.
  EXPECT_EQ(Sent("GetUserFriend").size(), 2u);
  // An ASSERT, because front() on an empty vector would be undefined.
  ASSERT_FALSE(Sent("GetUserFriendProfile").empty());
  EXPECT_EQ(Sent("GetUserFriendProfile").front(), "id: 200000001 id: 200000002 id: 200000003 id: 200000005");
  auto* s = Friends();
  EXPECT_EQ(Names(s->Friends), std::vector<std::string>{"アキラ"});
  EXPECT_EQ(Names(s->ApprovalFriends), std::vector<std::string>{"ミナト"});
  EXPECT_EQ(Names(s->PendingFriends), std::vector<std::string>{"ソラ"});
  // 200000005 has no relation, so it appears in the search list and in none of the other three.
  EXPECT_EQ(Names(s->SearchFriends), std::vector<std::string>{"ハル"});
  EXPECT_EQ(s->ApprovalFriendsDisplay(), "01");
  // The searched id stays in the scene data, while the tab key is gone once the screen has loaded.
  EXPECT_EQ(CurrentData()->GetLong("SelectId", 0), 200000005);
  EXPECT_FALSE(CurrentData()->Exist("SelectMode"));
}

// With no relations the profile call still goes out once, with an empty request, which is recorded
// as an empty string. The count of waiting requests keeps two digits, "00".
TEST_F(FriendTest, NoRelationsStillAsksForProfilesAndAnEmptyReplyEmptiesEveryList) {
  Open(nullptr, Records("", ""));
  EXPECT_EQ(Sent("GetUserFriendProfile"), std::vector<std::string>{""});
  auto* s = Friends();
  EXPECT_TRUE(s->Friends.empty() && s->ApprovalFriends.empty() && s->PendingFriends.empty() && s->SearchFriends.empty());
  EXPECT_EQ(s->ApprovalFriendsDisplay(), "00");
}

TEST_F(FriendTest, SearchesFindAFriendRefuseTheOwnIdAndMissTheUnknown) {
  Open();
  SearchFor("200000001");  // already a friend: listed twice, asked once
  auto* s = Friends();
  EXPECT_EQ(Names(s->Friends), std::vector<std::string>{"アキラ"});
  EXPECT_EQ(Names(s->SearchFriends), std::vector<std::string>{"アキラ"});
  // The searched id is already among the relations, so three ids are sent and not four; compare
  // the stored search for 200000005, which adds a fourth.
  EXPECT_EQ(Sent("GetUserFriendProfile").back(), "id: 200000001 id: 200000002 id: 200000003");
  EXPECT_EQ(Selected(), std::vector<int64_t>{4});
  EXPECT_FALSE(s->SearchFriendDialog->IsOpen());
  EXPECT_EQ(CurrentData()->GetLong("SelectId", 0), 200000001);

  // In each case the search is refused: a box appears over the screen's dialogs, the search dialog
  // stays open for another try, and tab 4 remains from the successful search before.
  struct Case {
    const char* text;
    const char* message;
  };
  for (Case c : {Case{"123456789", "あなたのユーザーIDです。"}, Case{" 31 ", "該当するユーザーIDが見つかりません。"},
                 Case{"12,3", "該当するユーザーIDが見つかりません。"}}) {
    SCOPED_TRACE(c.text);
    SearchFor(c.text);
    EXPECT_EQ(LastDialog()->spec.message, c.message);
    EXPECT_EQ(LastDialog()->spec.parent.Get(), s->Dialogs.Get());
    EXPECT_TRUE(s->SearchFriendDialog->IsOpen());
    EXPECT_EQ(Selected(), std::vector<int64_t>{4});
  }
  EXPECT_EQ(s->SearchId, -1);
}

// A short id is padded with zeros to nine digits: 1234 is shown as "000 001 234" in groups of
// three and copied without the spaces as "000001234".
TEST_F(FriendTest, TheOwnIdShowsInGroupsAndCopiesAsNineDigitsEvenUnderAnOpenBox) {
  Open(nullptr, "user { friend_code: 1234 } " + Records(kRelations, kProfiles));
  auto* s = Friends();
  s->Search();
  EXPECT_EQ(s->UserIdField->Text(), "000 001 234");
  EXPECT_EQ(s->SearchIdField->Text(), "");
  Run(s->DialogCopyButton());
  EXPECT_EQ(engine::platform::Clipboard::Text(), "000001234");
  EXPECT_EQ(LastDialog()->spec.message, "ユーザーIDをコピーしました。");
  ASSERT_TRUE(s->MessageBox());
  // Emptied so that the second copy has to fill it again. With the first box still open, the text
  // is copied but no further box is added.
  engine::platform::Clipboard::SetText("");
  const size_t dialogs = shell->dialogs.size();
  Run(s->DialogCopyButton());
  EXPECT_EQ(engine::platform::Clipboard::Text(), "000001234");
  EXPECT_EQ(shell->dialogs.size(), dialogs);
}

// Each case searches for a stranger, sets the server's answer and confirms the request. Success
// and ERROR_1 give a reload and a box, ERROR_3 a reload alone; ERROR_2 and an unknown number are
// handled after the loop.
TEST_F(FriendTest, ARequestsStatusDecidesItsBoxWhichOpensAfterTheReload) {
  struct Case {
    const char* status;
    std::string message;  // empty: no box
    bool reloaded;
  };
  const Case cases[] = {
      {"SUCCESS", "ハル\nフレンド申請しました。", true},
      {"ERROR_1", "相手がフレンド上限に達しているため\nフレンド申請ができません。", true},
      {"ERROR_3", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Open();
    SearchFor("200000005");
    // Both counts are taken after the search, because a search sends GetUserFriend too; the checks
    // below measure just what Confirm adds.
    const size_t dialogs = shell->dialogs.size();
    const size_t reloads = Sent("GetUserFriend").size();
    Status("ActionConfirmFriend", c.status);
    Run(Friends()->Confirm());
    Settle();
    EXPECT_EQ(Sent("ActionConfirmFriend"), std::vector<std::string>{"id: 200000005"});
    EXPECT_EQ(Sent("GetUserFriend").size(), reloads + (c.reloaded ? 1 : 0));
    EXPECT_EQ(shell->dialogs.size(), dialogs + (c.message.empty() ? 0 : 1));
    if (!c.message.empty()) {
      EXPECT_EQ(LastDialog()->spec.message, c.message);
      EXPECT_TRUE(LastDialog()->opened);
    }
    // Starts the counts at zero for the steps after the loop, which go on with this last screen
    // and its search result.
    server->ClearRecords();
  }
  // The own limit opens the limit dialog; with it open already, nothing more happens.
  Status("ActionConfirmFriend", "ERROR_2");
  Run(Friends()->Confirm());
  Settle();
  EXPECT_TRUE(Friends()->FriendLimitDialog->IsOpen());
  // One reload came from the first ERROR_2. The total stays at 1 through the two steps that
  // follow, as neither of them reloads.
  EXPECT_EQ(Sent("GetUserFriend").size(), 1u);
  Status("ActionConfirmFriend", "ERROR_2");
  Run(Friends()->Confirm());
  Settle();
  EXPECT_EQ(Sent("GetUserFriend").size(), 1u);
  // A status out of range ends the action without a reload.
  Friends()->FriendLimitDialog->ForceClose();
  // Written out in full because Status can build only named values and 9 has to go in as a number.
  server->Answer("ActionConfirmFriend", "user { user_api_response { friend_api_status: 9 } }");
  Run(Friends()->Confirm());
  Settle();
  EXPECT_EQ(Sent("GetUserFriend").size(), 1u);
  // Nothing to confirm without a search result.
  Open();
  Run(Friends()->Confirm());
  EXPECT_TRUE(Sent("ActionConfirmFriend").empty());
}

// An answer goes through a question box first: the call is sent when "はい" is pressed, then the
// lists are reloaded. While a box is open, another action adds no question.
TEST_F(FriendTest, AnswersAskFirstRefuseASecondTapAndReloadAfterTheCall) {
  Open();
  auto* s = Friends();
  auto asking = Of(s->ApprovalFriends, "ミナト");
  ASSERT_TRUE(asking);
  Run(s->Reject(asking));
  auto question = LastDialog();
  EXPECT_EQ(question->spec.message, "ミナト\nこのユーザーからのフレンド依頼を拒否しますか？");
  EXPECT_EQ(question->ButtonNames(), (std::vector<std::string>{"いいえ", "はい"}));
  EXPECT_TRUE(question->spec.isMuteCloseButtonSE);
  const size_t dialogs = shell->dialogs.size();
  Run(s->Remove(Of(s->Friends, "アキラ")));  // a box is open
  EXPECT_EQ(shell->dialogs.size(), dialogs);
  question->Press("はい");
  Settle();
  EXPECT_EQ(Sent("ActionRejectionFriend"), std::vector<std::string>{"id: 200000002"});
  EXPECT_EQ(LastDialog()->spec.message, "ミナト\nフレンド依頼を拒否しました。");
  // 200000002 was the only relation with CONFIRM, so the list is empty after the reload.
  EXPECT_TRUE(s->ApprovalFriends.empty());

  // Accepting when the other side is full: reloaded first, then the box.
  Open();
  s = Friends();
  Run(s->Accept(Of(s->ApprovalFriends, "ミナト")));
  // Set while the question is open and before "はい" is pressed, since the press sends the call.
  Status("ActionApprovalFriend", "ERROR_1");
  const size_t reloads = Sent("GetUserFriend").size();
  LastDialog()->Press("はい");
  Settle();
  EXPECT_EQ(Sent("GetUserFriend").size(), reloads + 1);
  EXPECT_EQ(LastDialog()->spec.message, "相手がフレンド上限に達しているため\n依頼の受理ができません。");
  EXPECT_TRUE(LastDialog()->opened);

  // A removal ends the friendship and shows no result box.
  Open();
  s = Friends();
  Run(s->Remove(Of(s->Friends, "アキラ")));
  EXPECT_EQ(LastDialog()->spec.message, "アキラ\nこのユーザーとフレンド関係を解除しますか？");
  // Counted with the question already included, so an equal number at the end means that no result
  // box followed.
  const size_t before = shell->dialogs.size();
  LastDialog()->Press("はい");
  Settle();
  EXPECT_EQ(Sent("ActionRemoveFriend"), std::vector<std::string>{"id: 200000001"});
  EXPECT_TRUE(s->Friends.empty());
  EXPECT_EQ(shell->dialogs.size(), before);
}

// By pointer: the request tab shows the received and the sent requests, each row on its own
// spot, and the second request's buttons answer that request.
TEST_F(FriendTest, TheRequestTabsRowsAnswerTheirOwnPlayerByPointer) {
  // Adds a second received request, so that ミナト and ハル share the tab and a button bound to the
  // wrong row would show the wrong name.
  Open(nullptr, Records(kRelations + Relation(200000005, "CONFIRM"), kProfiles));
  // All returns inactive items as well, so the row must also be active in the hierarchy; without
  // that test ミナト would be found before the request tab is opened.
  auto row = [](const std::string& name) -> engine::Node* {
    for (auto* item : All<FriendItem>("Friend"))
      if (auto bound = item->Bound(); bound && bound->UserName() == name && item->GetNode()->ActiveInHierarchy())
        return item->GetNode();
    return nullptr;
  };
  EXPECT_FALSE(row("ミナト"));
  Tap("Friend", "Friend/Tabs/FriendRequest");
  ASSERT_TRUE(row("ミナト") && row("ハル") && row("ソラ"));
  // Two rows laid on the same spot would let a tap meant for one reach the other.
  EXPECT_NE(Centre(row("ミナト")), Centre(row("ハル")));
  EXPECT_FALSE(row("アキラ"));
  for (const char* name : {"ハル", "ミナト"}) {
    TapNode(row(name)->Find("Accept"));
    EXPECT_EQ(LastDialog()->spec.message, std::string(name) + "\nこのユーザーとフレンドになりますか？");
    // Declining closes the question, which leaves the way free for the next row's question.
    LastDialog()->Press("いいえ");
    Settle();
  }
  // Withdrawing a request that was sent asks the same question as ending a friendship.
  TapNode(row("ソラ")->Find("Remove"));
  EXPECT_EQ(LastDialog()->spec.message, "ソラ\nこのユーザーとフレンド関係を解除しますか？");
}

TEST_F(FriendTest, AFriendsLentUnitOpensTheSupportUnitScreenAndTheTabComesBack) {
  Open(std::make_shared<core::SceneData>());
  auto* s = Friends();
  FriendItem* row = nullptr;
  for (auto* item : All<FriendItem>("Friend"))
    if (auto bound = item->Bound(); bound && bound->UserName() == "アキラ") row = item;
  ASSERT_TRUE(row);
  Run(row->MoveUnitDetail());
  Settle();
  ASSERT_EQ(Current(), "SupportUnit");
  auto unit = CurrentData()->Get<std::shared_ptr<api::types::user::Unit>>("SupportUnit", nullptr);
  ASSERT_TRUE(unit);
  // The unit carries the id of the lent admiral, 901, and not its admiral_id, 2; likewise 902 and
  // not 1 for the battleark.
  EXPECT_EQ(unit->AdmiralId(), 901);
  EXPECT_EQ(unit->BattlearkId(), 902);
  (void)s;
  // A friend who lends nothing opens an empty unit.
  Open();
  // ミナト's row is on a tab that is not shown, and it is found because All includes inactive items.
  for (auto* item : All<FriendItem>("Friend"))
    if (auto bound = item->Bound(); bound && bound->UserName() == "ミナト") row = item;
  Run(row->MoveUnitDetail());
  Settle();
  unit = CurrentData()->Get<std::shared_ptr<api::types::user::Unit>>("SupportUnit", nullptr);
  ASSERT_TRUE(unit);
  // The next screen still receives a unit object, one with neither half set, rather than null.
  EXPECT_FALSE(unit->HasAdmiral() || unit->HasBattleark());
}

// ---- the support tab ------------------------------------------------------------------------

TEST_F(FriendTest, TheSupportTabStartsFromTheProfileKeepsTheOtherHalfAcrossABoxAndConfirms) {
  auto data = std::make_shared<core::SceneData>();
  data->Set("SelectMode", std::string("3"));
  Open(data);
  auto* s = Friends();
  EXPECT_EQ(Selected(), std::vector<int64_t>{3});
  EXPECT_EQ(s->PendingAdmiralId(), 11);
  EXPECT_EQ(s->PendingBattlearkId(), 21);
  EXPECT_FALSE(s->UnitIsChanged());
  // Admiral 11: leader 501, stage 0 unlocks no personal badge, normal badge 503.
  ASSERT_TRUE(s->LeaderBadge);
  EXPECT_EQ(s->LeaderBadge->Id(), 501);
  EXPECT_TRUE(s->PersonalBadgeIds.empty());
  // The size is asserted first because the next line indexes the vector.
  ASSERT_EQ(s->NormalBadges.size(), 1u);
  EXPECT_EQ(s->NormalBadges[0]->Id(), 503);
  EXPECT_EQ(core::binding::DataBinding::GetValue<int64_t>("Unit.AdmiralId"), 11);
  // The tab shows them beside the unit's names.
  const std::vector<std::string> page = engine::ui::DumpContent(*NodeAt("Friend", "Friend/SupportPage"));
  for (const char* line : {"Friend/SupportPage/LeaderBadge: text \"リーダー 旗艦の誇り\"",
                           "Friend/SupportPage/NormalBadges/Badge/Name: text \"回避の心得\""}) {
    EXPECT_NE(std::find(page.begin(), page.end(), line), page.end()) << line;
  }
  // With no personal badge unlocked, the page must hold no line for one, not even an empty row.
  EXPECT_TRUE(std::none_of(page.begin(), page.end(), [](const std::string& l) { return l.find("PersonalBadges/") != std::string::npos; }));

  Run(s->OpenSelectAdmiral());
  Settle();
  ASSERT_EQ(Current(), "AdmiralBox");
  auto box = CurrentData();
  // The box learns the current admiral twice, as its base and as the support unit that cannot be
  // chosen again.
  EXPECT_EQ(box->GetLong("BaseId", 0), 11);
  EXPECT_EQ(box->GetLong("DisableSupportId", 0), 11);
  EXPECT_FALSE(box->Exist("DisableBaseSelectId"));
  EXPECT_EQ(box->Get<std::string>("NonMaterial", ""), "NonMaterial");
  EXPECT_TRUE(box->GetBool("EnableBehindIds", false));
  EXPECT_TRUE(box->Exist("SteerableUnavailableIds"));
  Answer(With("AdmiralId", int64_t{12}));
  ASSERT_EQ(Current(), "Friend");
  s = Friends();
  EXPECT_EQ(s->PendingAdmiralId(), 12);
  EXPECT_EQ(s->PendingBattlearkId(), 21);
  EXPECT_TRUE(s->UnitIsChanged());
  Run(s->ConfirmSupportUnit());
  Run(s->ConfirmSupportUnit());  // no guard: the same pair again
  Settle();
  EXPECT_EQ(Sent("ActionSetProfile"), (std::vector<std::string>{"admiral_id: 12 battleark_id: 21", "admiral_id: 12 battleark_id: 21"}));
  ASSERT_TRUE(s->LastDialogBox());
  EXPECT_EQ(LastDialog()->spec.message, "サポートユニットを確定しました");
}

// The profile given here names no support unit, so the pending admiral is 0 and no badges are
// built for it.
TEST_F(FriendTest, WithoutASupportAdmiralTheBadgesAreEmptyAndTheBoxGetsNoExclusions) {
  Open(nullptr, "profile { id: 1 user_id: 1001 level: 1 max_admiral: 100 max_battleark: 100 } " +
                    Records(kRelations, kProfiles));
  auto* s = Friends();
  EXPECT_EQ(s->PendingAdmiralId(), 0);
  EXPECT_FALSE(s->LeaderBadge);
  EXPECT_TRUE(s->PersonalBadges.empty() && s->NormalBadges.empty() && s->PersonalBadgeIds.empty());
  Run(s->OpenSelectAdmiral());
  Settle();
  // The fallback is {1}, so an absent key would fail the check: the list has to be present and
  // empty.
  EXPECT_TRUE(CurrentData()->Get<std::vector<int64_t>>("SteerableUnavailableIds", {1}).empty());
}

}  // namespace
}  // namespace kavro::scenes::home::friends
