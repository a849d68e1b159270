// The failure policy of the batch entry over HTTP: one row of the policy table per case, with
// the wire order, the dialogs shown and the result.
#include <gtest/gtest.h>

#include "api/kavro_error.h"
#include "api/testing/devserver_session.h"
#include "engine/platform/analytics_sink.h"
#include "engine/task/cancellation.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

using Calls = Api::ApiClient::BatchCalls;
using testing::DevServerTest;

// A batch appears on the wire as its path, a colon and the names of the requests it carries.
const std::string kBatch = "/kavro.api.Api/Batch:GetUserProfile";
const std::string kSession = "/kavro.api.LoginApi/CreateSession";
using testing::kQuit;
using testing::kRetry;
using testing::kTitle;

// Takes the client as a parameter, so the same batch can be built on the new client after a
// re-login.
Calls Profile(Api::ApiClient& c) { return Calls{c.GetUserProfileAsync(wkt::Empty())}; }

struct Shown {
  std::string text;
  std::vector<std::string> buttons;
  // Needed by EXPECT_EQ on the vectors of dialogs; text and buttons must both match, buttons in
  // order.
  bool operator==(const Shown&) const = default;
};

// GoogleTest prints a mismatch through this operator, for example as "{text | Quit Retry}",
// instead of as raw bytes.
std::ostream& operator<<(std::ostream& o, const Shown& s) {
  o << "{" << s.text << " |";
  for (const auto& b : s.buttons) o << " " << b;
  return o << "}";
}

class BatchPolicyTest : public DevServerTest {
 protected:
  // Reduces each recorded dialog to what the table compares, in the order shown. Dialogs pile up
  // in the shell until a test clears them.
  std::vector<Shown> Dialogs() {
    std::vector<Shown> out;
    for (const auto& d : shell->dialogs) out.push_back({d->spec.message, d->ButtonNames()});
    return out;
  }
};

TEST_F(BatchPolicyTest, PolicyTable) {
  const std::string reachable(ErrorHandling::kReachableText);
  const std::string unexpected(ErrorHandling::kUnexpectedText);
  struct Row {
    const char* name;
    // Each fault spoils one matching request, in order. With two "close" faults and three batches,
    // the third batch gets through.
    std::vector<nlohmann::json> faults;
    // The button pressed in each dialog, in order; a row without dialogs needs none.
    std::deque<std::string> answers;
    std::vector<std::string> wire;
    std::vector<Shown> dialogs;
    bool result;
  };
  // Two rows traced: with three "close" faults the first is retried silently, the second asks and
  // gets kRetry, the third asks and gets kQuit, which makes three batches and two dialogs. In the
  // last row code 34 starts a re-login, whose refusal shows the default dialog; kTitle declines
  // it, no client is set, and the retry shows the unexpected dialog without sending, so the wire
  // stops at kSession.
  const Row rows[] = {
      {"server error 34 in the batch reply: fresh login, silent retry",
       {{{"kind", "batch_error"}, {"title", "E"}, {"message", "m"}, {"code", 34}}},
       {},
       {kBatch, kSession, kBatch},
       {},
       true},
      {"34 as an HTTP error reply twice: no login, then the unexpected dialog with the code",
       {{{"kind", "http_error"}, {"code", 34}}, {{"kind", "http_error"}, {"code", 34}}},
       {kTitle},
       {kBatch, kBatch},
       {{unexpected + " (34)", {kTitle}}},
       false},
      // Replies that are no answer, and error replies without a code: the caller stops on null,
      // so the player is told, as for any other code.
      {"empty error body twice: the unexpected dialog without a code",
       {{{"kind", "http_error"}, {"body", "empty"}}, {{"kind", "http_error"}, {"body", "empty"}}},
       {kTitle},
       {kBatch, kBatch},
       {{unexpected, {kTitle}}},
       false},
      {"an error body without a code twice: the unexpected dialog",
       {{{"kind", "http_error"}, {"title", "E"}}, {{"kind", "http_error"}, {"title", "E"}}},
       {kTitle},
       {kBatch, kBatch},
       {{unexpected, {kTitle}}},
       false},
      {"a page in a 200 reply twice: the unexpected dialog",
       {{{"kind", "http_error"}, {"status", 200}, {"body", "html"}}, {{"kind", "http_error"}, {"status", 200}, {"body", "html"}}},
       {kTitle},
       {kBatch, kBatch},
       {{unexpected, {kTitle}}},
       false},
      {"a 502 page twice: the unexpected dialog",
       {{{"kind", "http_error"}, {"status", 502}, {"body", "html"}}, {{"kind", "http_error"}, {"status", 502}, {"body", "html"}}},
       {kTitle},
       {kBatch, kBatch},
       {{unexpected, {kTitle}}},
       false},
      {"a page once: the silent retry gets through",
       {{{"kind", "http_error"}, {"status", 200}, {"body", "html"}}},
       {},
       {kBatch, kBatch},
       {},
       true},
      {"input NG word twice: no dialog",
       {{{"kind", "item_error"}, {"code", 31}}, {{"kind", "item_error"}, {"code", 31}}},
       {},
       {kBatch, kBatch},
       {},
       false},
      {"other login twice",
       {{{"kind", "batch_error"}, {"code", 30}}, {{"kind", "batch_error"}, {"code", 30}}},
       {kTitle},
       {kBatch, kBatch},
       {{std::string(ErrorHandling::kOtherLoginText) + " (30)", {kTitle}}},
       false},
      {"another server code twice",
       {{{"kind", "batch_error"}, {"code", 13}}, {{"kind", "batch_error"}, {"code", 13}}},
       {kTitle},
       {kBatch, kBatch},
       {{unexpected + " (13)", {kTitle}}},
       false},
      {"network trouble: reconnect once, then quit",
       {{{"kind", "close"}}, {{"kind", "close"}}, {{"kind", "close"}}},
       {kRetry, kQuit},
       {kBatch, kBatch, kBatch},
       {{reachable, {kQuit, kRetry}}, {reachable, {kQuit, kRetry}}},
       false},
      {"network trouble: the reconnect gets through",
       {{{"kind", "close"}}, {{"kind", "close"}}},
       {kRetry},
       {kBatch, kBatch, kBatch},
       {{reachable, {kQuit, kRetry}}},
       true},
      {"maintenance flag on the last answer: merged, dialog, null",
       {{{"kind", "maintenance"}, {"index", 0}}},
       {kQuit},
       {kBatch},
       {{reachable, {kQuit, kRetry}}},
       false},
      {"re-login refused and declined: no session for the retry",
       {{{"kind", "batch_error"}, {"code", 34}}, {{"kind", "http_error"}, {"path", kSession}, {"code", 16}}},
       {kTitle, kTitle},
       {kBatch, kSession},
       {{reachable, {kTitle, kRetry}}, {unexpected, {kTitle}}},
       false},
  };
  for (const Row& row : rows) {
    // Names the row in failure messages, since all rows share the assertions below.
    SCOPED_TRACE(row.name);
    // Each row needs a session of its own, as the Reset at the end of the loop drops the client.
    Connect();
    // Empties the user part, so the profile checked in the maintenance row can only come from that
    // row's own answer.
    GrpcUtil::RpcResult()->SetUser(nullptr);
    shell->dialogs.clear();
    shell->answers = row.answers;
    // A copy, because the path is filled in. Faults aim at the batch call unless the row names
    // another path, as the refused login does.
    for (auto f : row.faults) {
      if (!f.contains("path")) f["path"] = "/kavro.api.Api/Batch";
      server->Fault(f);
    }
    auto result = Run(DataManager::OnBatchAsync(Profile));
    EXPECT_EQ(result != nullptr, row.result);
    // Rows list only the requests sent after Connect.
    EXPECT_EQ(Wire(), row.wire);
    EXPECT_EQ(Dialogs(), row.dialogs);
    EXPECT_FALSE(ErrorHandling::IsOpen());
    // Null alone would not show that the answer was merged, so this row also looks into the store.
    // The prefix must match the row's name; renaming the row would silently skip the check.
    if (std::string(row.name).find("maintenance") == 0) {
      EXPECT_TRUE(DataManager::User() && DataManager::User()->Profile());
    }
    // Without this the next row would find this row's requests in Wire().
    server->ClearRecords();
    DataManager::Reset();
  }
}

TEST_F(BatchPolicyTest, NoSessionShowsTheUnexpectedDialogWithoutACodeAndSendsNothing) {
  // There is no Connect in this test, so OnBatchAsync stops at its connection check.
  shell->answers = {kTitle};
  EXPECT_FALSE(Run(DataManager::OnBatchAsync(Profile)));
  // The code passed is -1, which leaves the text without a suffix such as " (13)".
  EXPECT_EQ(Dialogs(), (std::vector<Shown>{{std::string(ErrorHandling::kUnexpectedText), {kTitle}}}));
  EXPECT_TRUE(Wire().empty());
}

TEST_F(BatchPolicyTest, CallStatusFailuresHaveNoProducerButTheirRowsHold) {
  Connect();
  // UNKNOWN on a later attempt: the reconnect question; reconnecting repeats the batch.
  shell->answers = {kRetry};
  // The failure is handed straight to the policy with a count of 1, which skips the silent retry.
  // Status 2 is the Unknown value that the policy compares with.
  auto unknown = std::make_exception_ptr(CallStatusError(2, "stream reset"));
  EXPECT_TRUE(Run(DataManager::OnBatchAsyncException(unknown, Profile, std::nullopt, 1)));
  EXPECT_EQ(Dialogs(), (std::vector<Shown>{{std::string(ErrorHandling::kReachableText), {kQuit, kRetry}}}));
  // The one batch is the repeat after the reconnect; the failure itself was made by hand and sent
  // nothing.
  EXPECT_EQ(Wire(), std::vector<std::string>{kBatch});

  // Any other status: logged, null, no dialog.
  engine::platform::AnalyticsSink::Clear();
  // The checks below need an empty list, as the reconnect dialog is still recorded.
  shell->dialogs.clear();
  auto internal = std::make_exception_ptr(CallStatusError(13, "broken"));
  EXPECT_FALSE(Run(DataManager::OnBatchAsyncException(internal, Profile, std::nullopt, 1)));
  EXPECT_TRUE(shell->dialogs.empty());
  bool logged = false;
  // The policy writes two log entries for such a status; this one carries the bare message without
  // the type and number.
  for (const auto& r : engine::platform::AnalyticsSink::Records()) logged |= r.name == "[OnBatchAsync] broken";
  EXPECT_TRUE(logged);

  // A canceled batch on a later attempt: null without a dialog.
  EXPECT_FALSE(Run(DataManager::OnBatchAsyncException(std::make_exception_ptr(engine::OperationCanceledException()),
                                                      Profile, std::nullopt, 1)));
  EXPECT_TRUE(shell->dialogs.empty());
  // Anything else: null after the unexpected dialog without a code.
  shell->answers = {kTitle};
  EXPECT_FALSE(Run(DataManager::OnBatchAsyncException(std::make_exception_ptr(std::runtime_error("x")), Profile,
                                                      std::nullopt, 1)));
  // Exactly one dialog since the list was cleared: neither status 13 nor the cancellation added
  // any.
  EXPECT_EQ(Dialogs(), (std::vector<Shown>{{std::string(ErrorHandling::kUnexpectedText), {kTitle}}}));
}

}  // namespace
}  // namespace kavro::api
