// The error dialog by type and the maintenance notices, with the notice file over HTTP.
#include "api/error_handling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "api/testing/devserver_session.h"
#include "engine/platform/analytics_sink.h"

namespace kavro::api {
namespace {

using testing::DevServerTest;

using testing::kQuit;
using testing::kRetry;
using testing::kTitle;
// Owned strings, because the labels are string_view constants while the case table and the button
// names compared with it are std::string.
const std::string kCancel(ErrorHandling::kCancelButton);
const std::string kStore(ErrorHandling::kStoreButton);
const std::string kOfficial(ErrorHandling::kOfficialButton);

using ErrorDialogTest = DevServerTest;
using Type = ErrorHandling::Type;

// Runs one row per enumerator plus one value outside the enum, each with a scripted press, and
// checks text, buttons, answer and the state left behind.
TEST_F(ErrorDialogTest, DialogByTypeWithoutANotice) {
  const std::string reachable(ErrorHandling::kReachableText), unreachable(ErrorHandling::kUnreachableText);
  struct Case {
    Type type;
    int code;
    bool network;
    std::string text;
    std::vector<std::string> buttons;
    std::string press;
    bool answer;
  };
  // The value 7 is the gap between UnexpectedError and AppUpdate and must fall into the default
  // branch. Code -1 expects the bare text, while 5 expects the suffix " (5)". The two unreachable
  // rows use types without a message of their own, since the others ignore reachability.
  const Case cases[] = {
      {Type::Default, -1, true, reachable, {kTitle, kRetry}, kRetry, true},
      {static_cast<Type>(7), -1, false, unreachable, {kTitle, kRetry}, kRetry, true},
      {Type::TitleOrRetry, 5, true, reachable + " (5)", {kTitle, kRetry}, kRetry, true},
      {Type::QuitOrRetry, -1, false, unreachable, {kQuit, kRetry}, kQuit, false},
      {Type::CancelOrRetry, -1, true, reachable, {kCancel, kRetry}, kCancel, false},
      {Type::OtherLoginSession, 30, true, std::string(ErrorHandling::kOtherLoginText) + " (30)", {kTitle}, kTitle, false},
      {Type::DownloadError, -1, true, std::string(ErrorHandling::kDownloadText), {kTitle}, kTitle, false},
      {Type::UnexpectedError, 13, true, std::string(ErrorHandling::kUnexpectedText) + " (13)", {kTitle}, kTitle, false},
      {Type::AppUpdate, -1, true, std::string(ErrorHandling::kUpdateText), {kStore}, kStore, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The rows share one shell, so earlier dialogs and analytics records are dropped to keep index
    // 0 and the report check about this row.
    shell->dialogs.clear();
    engine::platform::AnalyticsSink::Clear();
    engine::platform::Network::SetReachable(c.network);
    shell->answers = {c.press};
    // Still in scope when ActionLocked is checked below, so only the release inside Call can make
    // that check pass.
    core::ActionLock held;
    EXPECT_EQ(Run(ErrorHandling::Call(c.type, c.code)), c.answer);
    ASSERT_EQ(shell->dialogs.size(), 1u);
    const auto& d = *shell->dialogs[0];
    EXPECT_FALSE(d.titled);
    EXPECT_TRUE(d.opened);
    EXPECT_EQ(d.spec.message, c.text);
    EXPECT_EQ(d.ButtonNames(), c.buttons);
    EXPECT_EQ(d.spec.layer, core::DialogLayer::Error);
    EXPECT_TRUE(d.spec.isHideCloseButton);
    ASSERT_TRUE(d.spec.closeButton);
    EXPECT_FALSE(d.spec.closeButton->AutoClose);  // neither close button nor backdrop ends it
    EXPECT_FALSE(core::GameManager::ActionLocked());
    EXPECT_FALSE(ErrorHandling::IsOpen());
    bool reported = false;
    // Every row reports, because the cause defaults to Server and no notice takes the dialog's
    // place.
    for (const auto& r : engine::platform::AnalyticsSink::Records()) reported |= r.name == "Server";
    EXPECT_TRUE(reported);
  }
}

TEST_F(ErrorDialogTest, TheTitleButtonForgetsTheSessionAndASecondCallIsRefusedWhileOneIsOpen) {
  Connect();
  // The task runs up to its first wait as soon as it is called, so the flag is already set before
  // anything drives the loop.
  auto first = ErrorHandling::Call(Type::UnexpectedError, -1);
  // Open from the first call on, before the notice read has come back.
  EXPECT_TRUE(ErrorHandling::IsOpen());
  // The refused call returns before building a dialog, which is why exactly one is expected below.
  EXPECT_FALSE(Run(ErrorHandling::Call(Type::QuitOrRetry, -1)));
  // Drives the loop by hand until the notice read is over and the dialog appears. The bound turns
  // a hang into a failed assertion.
  for (int i = 0; i < 100000 && shell->dialogs.empty(); ++i) engine::MainLoop::Tick(0.016);
  ASSERT_EQ(shell->dialogs.size(), 1u);
  shell->dialogs[0]->Press(kTitle);
  EXPECT_FALSE(Run(std::move(first)));
  // Resetting drops the connection but keeps the login.
  EXPECT_FALSE(DataManager::IsConnected());
  EXPECT_TRUE(DataManager::IsLogin());
  EXPECT_FALSE(ErrorHandling::IsOpen());
}

TEST_F(ErrorDialogTest, AnActiveNoticeReplacesEveryDialog) {
  // 2026-03-01 12:00:00 UTC
  const int64_t now = 1772366400;
  server->FixTime(now);
  // At 12:00:00 id 9 is one second short of its start, so id 5 is the highest active one. Id 3 is
  // active too but loses by id.
  server->Maintenance(nlohmann::json::array({
      {{"id", 3}, {"caption", "c3"}, {"description", "d3"}, {"begin_date", "2026-03-01 00:00:00"}, {"end_date", "2026-03-02 00:00:00"}},
      {{"id", 5}, {"caption", "c5"}, {"description", "d5"}, {"begin_date", "2026-02-01 00:00:00"}, {"end_date", "2026-03-01 12:00:00"}},
      {{"id", 9}, {"caption", "c9"}, {"description", "d9"}, {"begin_date", "2026-03-01 12:00:01"}, {"end_date", "2026-04-01 00:00:00"}},
  }));
  // The date header is GMT: the device's zone must not move the window.
  const char* oldTz = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards oldTz serves only as
  // a null test.
  std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  auto savedOffset = base::LocalUtcOffset();
  // Were the header taken as local time, five hours would be added and 17:00 would make id 9
  // active instead of id 5.
  base::SetLocalUtcOffset(base::TimeSpan(-5, 0, 0));

  shell->answers = {kOfficial};
  // AppUpdate alone would offer only the store button, so the official and title buttons prove
  // that the notice took over.
  EXPECT_FALSE(Run(ErrorHandling::Call(Type::AppUpdate, 8)));
  ASSERT_EQ(shell->dialogs.size(), 1u);
  const auto& d = *shell->dialogs[0];
  EXPECT_TRUE(d.titled);
  EXPECT_EQ(d.spec.title, "c5");  // the end date equal to the server time is still active
  EXPECT_EQ(d.spec.message, "d5 (8)");
  EXPECT_EQ(d.ButtonNames(), (std::vector<std::string>{kOfficial, kTitle}));
  EXPECT_EQ(engine::platform::OpenedUrls().back(), DataManager::Config().officialSite);

  base::SetLocalUtcOffset(savedOffset);
  // A variable that was unset has to be unset again, as an empty TZ does not mean the same as
  // none.
  if (oldTz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  // A notice file that does not read leaves the dialog of the type.
  server->Maintenance("not json");
  shell->answers = {kStore};
  Run(ErrorHandling::Call(Type::AppUpdate, -1));
  EXPECT_FALSE(shell->dialogs.back()->titled);
  EXPECT_EQ(shell->dialogs.back()->spec.message, ErrorHandling::kUpdateText);
}

TEST(MasterMaintenancesTest, ParseAndSelection) {
  EXPECT_FALSE(MasterMaintenances::Parse("oops").Data());
  // One id of the wrong type discards the whole list, not just its entry.
  EXPECT_FALSE(MasterMaintenances::Parse("[{\"id\": \"x\"}]").Data());
  auto notices = MasterMaintenances::Parse(
      R"([{"id": 1, "caption": "a", "begin_date": "2026-01-01T00:00:00Z", "end_date": "2026-01-02 00:00:00"},
          {"id": 1, "caption": "b", "begin_date": "2026-01-01 00:00:00", "end_date": "2026-01-03 00:00:00"}])");
  ASSERT_TRUE(notices.Data());
  ASSERT_EQ(notices.Data()->size(), 2u);
  // Both windows contain this time, so only file order decides between the equal ids.
  base::DateTime t(2026, 1, 1, 12, 0, 0, 0, base::DateTimeKind::kUtc);
  EXPECT_EQ(notices.Get(t)->Caption(), "a");  // same id: file order
  // Past the end of "a" on January 2 at 00:00 but before the end of "b" a day later.
  EXPECT_EQ(notices.Get(base::DateTime(2026, 1, 2, 12, 0, 0))->Caption(), "b");
  EXPECT_FALSE(notices.Get(base::DateTime(2025, 12, 31)));
  EXPECT_FALSE(MasterMaintenances().Get(t));
  // Parsing keeps dates as plain text, so "yesterday" is accepted here and fails only when Get
  // reads it.
  auto bad = MasterMaintenances::Parse(R"([{"id": 1, "begin_date": "yesterday", "end_date": "2026-01-03"}])");
  EXPECT_THROW(bad.Get(t), std::invalid_argument);
  EXPECT_EQ(ServerTimeOfDateHeader("Sun, 01 Mar 2026 12:00:00 GMT"),
            base::DateTime(2026, 3, 1, 12, 0, 0, 0, base::DateTimeKind::kUtc));
  EXPECT_FALSE(ServerTimeOfDateHeader("soon"));
}

}  // namespace
}  // namespace kavro::api
