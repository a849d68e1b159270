/*
 * Drives the generated service clients through an invoker that records each call and lets the test
 * decide the answer. A blocking call returns the prepared bytes at once, while an asynchronous one
 * stays pending until the test completes it. On top of that the tests check call paths, parsing,
 * errors, cancellation and what becomes of a coroutine whose answer never arrives. The last test
 * covers the lookup of master rows by key.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/loop/main_loop.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"

namespace {

using namespace kavro::messages;

// Remembers only the latest call. Each asynchronous call replaces pending, so a test that needs an
// earlier one must keep its own pointer.
class RecordingInvoker : public ICallInvoker {
 public:
  std::string BlockingUnaryCall(const Method& method, const std::optional<std::string>& host, const CallOptions& options,
                                std::string request) override {
    Record(method, host, options, request);
    return answer;
  }
  std::shared_ptr<PendingResponse> AsyncUnaryCall(const Method& method, const std::optional<std::string>& host,
                                                  const CallOptions& options, std::string request) override {
    Record(method, host, options, request);
    pending = std::make_shared<CompletionSource>();
    return pending;
  }
  void Record(const Method& method, const std::optional<std::string>& host, const CallOptions& options,
              const std::string& request) {
    path = std::string(method.fullName);
    hadHost = host.has_value();
    headers = options.headers;
    hadDeadline = options.deadline.has_value();
    data = request;
  }
  std::string answer, path, data;
  // Both start as true, so reading false later proves that a call was recorded without a host or a
  // deadline.
  bool hadHost = true, hadDeadline = true;
  std::optional<Metadata> headers;
  std::shared_ptr<CompletionSource> pending;
};

// Method names keep their spelling, including the lower-case start of actionDebugChangeStage.
TEST(ServicesTest, CallPathsKeepTheCallNames) {
  EXPECT_EQ(kavro::api::Api::GetUserUserMethod().fullName, "/kavro.api.Api/GetUserUser");
  EXPECT_EQ(kavro::api::Api::actionDebugChangeStageMethod().fullName, "/kavro.api.Api/actionDebugChangeStage");
  EXPECT_EQ(kavro::api::Api::ServiceName, "kavro.api.Api");
  EXPECT_EQ(kavro::api::LoginApi::ServiceName, "kavro.api.LoginApi");
  EXPECT_EQ(kavro::api::Api::Methods().size(), 63u);
  EXPECT_EQ(kavro::api::LoginApi::Methods().size(), 3u);
}

TEST(ServicesTest, StubsHandSerialisedRequestsToTheInvoker) {
  auto invoker = std::make_shared<RecordingInvoker>();
  kavro::api::Api::ApiClient client(invoker);

  auto call = client.GetUserUserAsync(kavro::wkt::Empty());
  EXPECT_EQ(invoker->path, "/kavro.api.Api/GetUserUser");
  // An Empty message has no fields and serialises to no bytes.
  EXPECT_EQ(invoker->data, "");
  EXPECT_FALSE(invoker->headers.has_value());
  EXPECT_FALSE(invoker->hadHost);
  EXPECT_FALSE(invoker->hadDeadline);

  kavro::api::types::RpcResult answer;
  // Makes the sub-message present but empty, so the comparison below also covers presence.
  answer.MutableMaster();
  EXPECT_FALSE(call.IsCompleted());
  invoker->pending->SetResult(answer.ToBytes());
  // Completion is seen right after SetResult, with no turn of the main loop in between.
  ASSERT_TRUE(call.IsCompletedSuccessfully());
  ASSERT_NE(call.Result(), nullptr);
  EXPECT_TRUE(call.Result()->Equals(answer));

  kavro::api::LoginApi::LoginApiClient login(invoker);
  // No bytes at all is a valid message with every field at its default, so this call must not
  // throw.
  invoker->answer = "";
  kavro::api::types::Auth auth;
  login.CreateSession(auth, Metadata{{"version", "3072"}});
  EXPECT_EQ(invoker->path, "/kavro.api.LoginApi/CreateSession");
  ASSERT_TRUE(invoker->headers.has_value());
  EXPECT_EQ(*invoker->headers, (Metadata{{"version", "3072"}}));

  // Field 1 announces five bytes and none follow, which makes the answer unreadable.
  invoker->answer = "\x0A\x05";
  EXPECT_THROW(login.CreateSession(auth), InvalidDataError);
}

// Counts the coroutine frames alive: a local of this type goes away when the body ends or when a
// suspended frame is destroyed.
struct Tracker {
  explicit Tracker(int& live) : live(live) { ++live; }
  ~Tracker() { --live; }
  int& live;
};

// The references are kept across the suspension, so client, live and outcome must outlive the
// task. The outcome records which way the await ended.
engine::Task<void> AwaitProfile(kavro::api::Api::ApiClient& client, engine::CancellationToken token, int& live,
                                std::string& outcome) {
  Tracker t(live);
  try {
    auto answer = co_await client.GetUserUserAsync(kavro::wkt::Empty(), std::nullopt, std::nullopt, token);
    outcome = answer ? "answer" : "null";
  } catch (const engine::OperationCanceledException&) {
    outcome = "canceled";
  } catch (const InvalidDataError&) {
    outcome = "invalid";
  }
}

class ServiceCallTest : public ::testing::Test {
 protected:
  // Must be declared before client, whose initialiser uses it.
  std::shared_ptr<RecordingInvoker> invoker = std::make_shared<RecordingInvoker>();
  kavro::api::Api::ApiClient client{invoker};
  int live = 0;
  std::string outcome;
};

TEST_F(ServiceCallTest, AnswersAndBadAnswersReachTheAwaiter) {
  auto ok = AwaitProfile(client, {}, live, outcome);
  invoker->pending->SetResult("");
  EXPECT_EQ(outcome, "answer");
  auto bad = AwaitProfile(client, {}, live, outcome);
  invoker->pending->SetResult("\x0A\x05");
  EXPECT_EQ(outcome, "invalid");
  // The parse error was caught inside the coroutine, so even the second task ends successfully.
  EXPECT_TRUE(ok.IsCompletedSuccessfully() && bad.IsCompletedSuccessfully());
  EXPECT_EQ(live, 0);
}

TEST_F(ServiceCallTest, AnAwaiterWhoseAnswerNeverComesIsFreedWhenCanceledOrAtALoopReset) {
  engine::CancellationTokenSource cancel;
  auto canceled = AwaitProfile(client, cancel.Token(), live, outcome);
  // Holding the source allows an answer to be sent after the cancellation.
  auto keep = invoker->pending;  // the answer never comes
  EXPECT_EQ(live, 1);
  cancel.Cancel();
  EXPECT_EQ(outcome, "canceled");
  EXPECT_EQ(live, 0);
  keep->SetResult("");  // too late: nothing runs twice
  EXPECT_EQ(outcome, "canceled");

  outcome.clear();
  auto forgotten = AwaitProfile(client, {}, live, outcome);
  EXPECT_EQ(live, 1);
  // Reset destroys the suspended frame without completing its task, so the count drops to 0 while
  // IsCompleted stays false.
  engine::MainLoop::Reset();
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(forgotten.IsCompleted());
  // A late answer must not resume the destroyed coroutine.
  invoker->pending->SetResult("");
  EXPECT_EQ(outcome, "");

  cancel.Cancel();
  // The token is already canceled when the call starts, so it ends at once with no answer.
  auto early = AwaitProfile(client, cancel.Token(), live, outcome);
  EXPECT_EQ(outcome, "canceled");
}

TEST(ServicesTest, KeyedMasterTables) {
  kavro::api::types::master::Weathers weathers;
  auto w = std::make_shared<kavro::api::types::master::Weather>();
  w->SetId(static_cast<kavro::api::types::master::WeatherId>(99));
  weathers.Items().push_back(w);
  // The only row sits at position 0, so finding it under 99 shows the lookup goes by id.
  EXPECT_EQ(weathers[static_cast<kavro::api::types::master::WeatherId>(99)], w);
  kavro::api::types::master::Items items;
  items.Items_().push_back(std::make_shared<kavro::api::types::master::Item>());
  EXPECT_EQ(items[0], items.Items_()[0]);
  EXPECT_EQ(items.Count(), 1);
}

}  // namespace
