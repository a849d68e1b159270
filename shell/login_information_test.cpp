/*
 * Runs the notice window inside a real shell, with six made-up notices and a server clock that
 * stands still. Each test sets the Japan time and then awaits OpenAsync, because the lists and the
 * bonus flag are only read once opening has finished. Closing days pass from step to step through
 * the preference store, so the order of openings and closings within a test matters. The first
 * test follows the game day, the second calls the list and paging methods directly, and the third
 * goes through the buttons by pointer.
 */
#include "kavro/types/rpc.msg.h"
#include "shell/login_information.h"

#include <gtest/gtest.h>

#include "api/data_manager.h"
#include "api/grpc_util.h"
#include "api/server_clock.h"
#include "engine/platform/preference_store.h"
#include "kavro/types/master.msg.h"
#include "engine/ui/layout_audit.h"
#include "shell/command.h"
#include "shell/shell_test_support.h"
#include "testing/layout_audit_test_support.h"

namespace kavro::scenes::game::login_information {
namespace {

namespace master = api::types::master;
using engine::platform::PreferenceStore;

// Keeps whole seconds since the Unix epoch; the fraction of a second is left unset.
std::shared_ptr<wkt::Timestamp> At(base::DateTime utc) {
  auto ts = std::make_shared<wkt::Timestamp>();
  ts->SetSeconds(base::ToUnixSeconds(utc));
  return ts;
}

class LoginInformationTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The window belongs to the shell, so it can be fetched only after the base SetUp has built
    // one.
    window = shell->LoginInformation.Get();
    ASSERT_TRUE(window);
    // Holds the elapsed time at zero, so the clock stays at the base a test sets however long the
    // frames take. The exact stored times expected below, such as 06:00:00, depend on it.
    api::ServerClock::SetRealtimeSource([] { return 0.0f; });
    auto all = std::make_shared<master::All>();
    auto notices = std::make_shared<master::Notifications>();
    // Three published notices, newest last; one in the future and one withdrawn.
    const base::DateTime base(2026, 11, 1, 0, 0, 0, 0, base::DateTimeKind::kUtc);
    // The end lies 365 days after the start, so none of the notices has run out by the December
    // days used here. What keeps a notice off a list is a start still to come (4, in August 2027)
    // or its status (5).
    auto add = [&](int id, master::NotificationType type, base::DateTime start, bool active) {
      auto n = std::make_shared<master::Notification>();
      n->SetId(id);
      n->SetType(type);
      n->SetStartDate(At(start));
      n->SetEndDate(At(start.AddDays(365)));
      n->SetActive(active ? master::ActiveStatus::Publish : master::ActiveStatus::Unpublish);
      notices->Items().push_back(n);
    };
    add(1, master::NotificationType::Info, base, true);
    add(2, master::NotificationType::Info, base.AddDays(1), true);
    add(3, master::NotificationType::Info, base.AddDays(2), true);
    add(4, master::NotificationType::Info, base.AddDays(300), true);
    add(5, master::NotificationType::Info, base, false);
    // With one bug notice and no member notice the three lists have three, one and no rows, which
    // covers the empty list too.
    add(6, master::NotificationType::Bug, base, true);
    all->SetNotifications(notices);
    auto result = std::make_shared<api::types::RpcResult>();
    result->SetMaster(all);
    api::GrpcUtil::SetRpcResult(result);
    api::DataManager::InstallDataSources();
  }
  // Japan wall-clock time, as the server clock reads it.
  static void SetJapanTime(int month, int day, int hour, int minute) {
    // Japan is nine hours ahead of UTC, so 10:00 on 1 December becomes 01:00:01 UTC the same day,
    // and 04:00 on the 2nd becomes 19:00:01 UTC on the 1st. The extra second does not appear in
    // the stored times: 10:00 is expected as 06:00:00, not 06:00:01.
    base::DateTime japan(2026, month, day, hour, minute, 0, 0, base::DateTimeKind::kUtc);
    api::ServerClock::SetBase(base::ToTimestamp(japan.AddHours(-9).AddSeconds(1)));
  }
  // Awaits the whole opening, so the flag returned belongs to the clock and the preference as they
  // stand now. True means the window was already closed on this game day.
  bool Opened() {
    Run(window->OpenAsync());
    return window->IsGetLoginBonus;
  }
  // Keeps the list's order, so a comparison checks the sorting as well as the choice of notices.
  static std::vector<int> Ids(const std::vector<NotificationPtr>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n->Id());
    return ids;
  }

  LoginInformation* window = nullptr;
};

// The stored text is the Japan time moved back four hours, so its calendar date is the game day:
// 10:00 on 1 December is kept as 06:00 of that date. Comparing dates alone then gives a day that
// begins at 04:00.
TEST_F(LoginInformationTest, TheBonusCountsAsSeenOnlyAfterAClosingOnTheSameGameDay) {
  SetJapanTime(12, 1, 10, 0);
  PreferenceStore::SetString(LoginInformation::kLoginBonusGetDate, "11/30/2026 10:00:00");
  shell->NeedToInformationDisplay = false;  // the home screen has just cleared it
  EXPECT_FALSE(Opened());
  EXPECT_TRUE(window->Contents->ActiveSelf());
  // Newest start first, the reverse of the order in which SetUp added them.
  EXPECT_EQ(Ids(window->NormalInformations), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Ids(window->BugInformations), std::vector<int>{6});
  EXPECT_TRUE(window->MemberInformations.empty());
  window->Close();
  EXPECT_FALSE(window->Contents->ActiveSelf());
  EXPECT_EQ(PreferenceStore::GetString(LoginInformation::kLoginBonusGetDate), "12/01/2026 06:00:00");
  EXPECT_TRUE(Opened());
  shell->NeedToInformationDisplay = true;  // a new day seen by the shell wins
  EXPECT_FALSE(Opened());
  // Cleared again so that the cases below turn on the stored day alone.
  shell->NeedToInformationDisplay = false;

  // Closing at 03:59 stores the day before; 04:00 the same morning is a new day.
  SetJapanTime(12, 2, 3, 59);
  window->Close();
  EXPECT_EQ(PreferenceStore::GetString(LoginInformation::kLoginBonusGetDate), "12/01/2026 23:59:00");
  EXPECT_TRUE(Opened());
  // The closing a minute earlier left 12/01 in the store, while 04:00 less four hours is 00:00 on
  // the 2nd, so the dates differ.
  SetJapanTime(12, 2, 4, 0);
  EXPECT_FALSE(Opened());

  // An unreadable or empty stored day counts as none.
  for (const char* stored : {"", "yesterday", "13/45/2026 99:00:00"}) {
    // The last text has the right shape but a month 13, a day 45 and an hour 99, so matching the
    // pattern is not enough: the values must be checked too.
    PreferenceStore::SetString(LoginInformation::kLoginBonusGetDate, stored);
    EXPECT_FALSE(Opened()) << stored;
  }
}

// Calls the window's methods directly; the frames run only where an animation has to play before
// the result can be seen.
TEST_F(LoginInformationTest, ListsOpenByNameAndTheDetailPagesWithoutWrapping) {
  SetJapanTime(12, 1, 10, 0);
  Run(window->OpenAsync());
  window->InformationDialogOpen("Event");  // no such list: nothing
  EXPECT_FALSE(window->InformationDialog->GetNode()->ActiveSelf());
  EXPECT_TRUE(window->PrevInformations().empty());

  window->InformationDialogOpen("Info");
  EXPECT_TRUE(window->InformationDialog->GetNode()->ActiveSelf());
  EXPECT_EQ(window->InformationDialogTitle->text, "お知らせ一覧");
  EXPECT_TRUE(window->NormalInformationList->ActiveSelf());
  EXPECT_FALSE(window->EventInformationList->ActiveSelf());
  window->NextInformation();  // the list shows, not the detail: nothing
  EXPECT_EQ(window->InformationIndex(), 0);

  // A reference to the window's own vector, not a copy. Opening another list changes what it
  // holds, so it is used only up to the opening of "Bug".
  const auto& list = window->PrevInformations();
  // The caller gives both the notice and its place in the list, and paging counts on from that
  // place. Index 2 is the last of 3, 2, 1, the notice with id 1.
  window->SelectInformation(list[2], 2);
  EXPECT_FALSE(window->NormalInformationList->ActiveSelf());
  // The button stays active even on the last notice; the end is kept by the clamp, not by hiding
  // it.
  EXPECT_TRUE(window->NextButton->ActiveSelf());
  window->NextInformation();  // past the end: clamped, no animation
  EXPECT_EQ(window->InformationIndex(), 2);
  EXPECT_FALSE(window->InformationDialogAnimator->IsTriggerSet("MoveInfo1"));
  window->PrevInformation();
  EXPECT_EQ(window->SelectedNotification, list[2]);  // waits for the outgoing move
  // Enough frames for the outgoing move to end and the new notice to be put in.
  Frames(20);
  EXPECT_EQ(window->InformationIndex(), 1);
  EXPECT_EQ(window->SelectedNotification, list[1]);
  EXPECT_EQ(window->InformationDialogAnimator->GetCurrentAnimatorStateInfo(0).name, "MoveInfo2");

  window->CloseInformationDescription();
  EXPECT_TRUE(window->NormalInformationList->ActiveSelf());
  EXPECT_FALSE(window->PrevButton->ActiveSelf());
  window->InformationDialogOpen("Bug");
  EXPECT_EQ(window->InformationDialogTitle->text, "不具合情報一覧");
  // Paging had left the index at 1; opening a list starts again from 0.
  EXPECT_EQ(window->InformationIndex(), 0);
  EXPECT_EQ(Ids(window->PrevInformations()), std::vector<int>{6});
}

TEST_F(LoginInformationTest, ItsButtonsActByPointerAndWhileOpenNothingBelowItCanBeReached) {
  SetJapanTime(12, 1, 10, 0);
  Run(window->OpenAsync());
  Frames(2);
  const std::string contents = "InformationLayer/LoginInformation/Contents/";
  for (const auto& fault : engine::ui::AuditLayout(*window->Contents)) ADD_FAILURE() << fault;
  auto* command = shell->GetNode()->Find("Screen/Command")->GetComponent<Command>();
  // The screen's own tabs lie under the window.
  EXPECT_NE(engine::ui::testing::Pointer::Unreachable(shell->GetNode()->Find("Screen/CommandOpenLeft")), "");
  // Taps the point rather than the tab, so whatever lies on top receives it. Were the window to
  // let it through, the side panel would open.
  Pointer().TapAt(engine::ui::testing::CentreOf(*shell->GetNode()->Find("Screen/CommandOpenLeft")));
  Frames(3);
  EXPECT_FALSE(command->IsOpen());

  struct List {
    const char* button;
    const char* title;
  } lists[] = {{"InfoButton", "お知らせ一覧"}, {"BugButton", "不具合情報一覧"}, {"MemberButton", "会員向けお知らせ一覧"}};
  // The member list has no rows, yet its dialog must still open under its own title.
  for (const List& list : lists) {
    SCOPED_TRACE(list.button);
    ASSERT_TRUE(Pointer().Tap(contents + list.button, shell->GetNode()));
    EXPECT_TRUE(window->InformationDialog->GetNode()->ActiveSelf());
    EXPECT_EQ(window->InformationDialogTitle->text, list.title);
    Frames(30);  // a window still opening refuses its close
    window->InformationDialog->Close();
    Frames(30);
  }
  // A list's rows open their own notice; the detail view goes back to the list.
  ASSERT_TRUE(Pointer().Tap(contents + "InfoButton", shell->GetNode()));
  Frames(30);
  std::vector<engine::Node*> rows;
  // Inactive children are passed over, so the count covers just the rows on show: notices 3, 2 and
  // 1.
  for (engine::Node* row : shell->GetNode()->Find(contents + "InformationDialog/Window/NormalInformationList")->Children())
    if (row->ActiveSelf()) rows.push_back(row);
  ASSERT_EQ(rows.size(), 3u);
  // Audited a second time because the dialog was closed at the first audit; the prefix tells the
  // two sets of faults apart.
  for (const auto& fault : engine::ui::AuditLayout(*window->InformationDialog->GetNode()))
    ADD_FAILURE() << "list: " << fault;
  // The second row must hand over its own notice (id 2) together with its own place (1), or paging
  // would go on from the wrong notice.
  ASSERT_TRUE(Pointer().Tap(rows[1]));
  Frames(5);
  ASSERT_TRUE(window->SelectedNotification);
  EXPECT_EQ(window->SelectedNotification->Id(), 2);
  EXPECT_EQ(window->InformationIndex(), 1);
  ASSERT_TRUE(Pointer().Tap(contents + "InformationDialog/Window/DescriptionInformation/BackToList", shell->GetNode()));
  EXPECT_TRUE(window->NormalInformationList->ActiveSelf());
  window->InformationDialog->Close();
  Frames(30);

  ASSERT_TRUE(Pointer().Tap(contents + "CloseButton", shell->GetNode()));
  EXPECT_FALSE(window->Contents->ActiveSelf());
  EXPECT_EQ(PreferenceStore::GetString(LoginInformation::kLoginBonusGetDate), "12/01/2026 06:00:00");
  // The tab that could not be reached under the window answers once the window is closed.
  ASSERT_TRUE(Pointer().Tap("Screen/CommandOpenLeft", shell->GetNode()));
  Frames(3);
  EXPECT_TRUE(command->IsOpen());
}

}  // namespace
}  // namespace kavro::scenes::game::login_information
