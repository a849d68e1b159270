/*
 * Drives the RPC layer against a scripted dev server that records the requests it gets. Most tests
 * open a session, which leaves two login records behind and makes the session headers usable, then
 * queue faults, run a batch and inspect the error and response pair that comes back. The pair
 * separates a call that failed, seen as a set error, from one that was answered, whose response
 * may itself carry a batch error or failed items. Invoker limits, DataManager and the main loop
 * are static state, so tests that change them directly depend on a reset.
 */
#include "api/post_invoker.h"

#include <gtest/gtest.h>

#include "api/kavro_error.h"
#include "api/testing/devserver_session.h"
#include "base/date_time.h"
#include "base/log.h"
#include "kavro/types/login.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace kavro::api {
namespace {

using testing::DevServerTest;

// Walks the recorded [name, value] pairs and returns the first exact, case-sensitive match. The
// marker for a missing header lets a test tell "not sent" from "sent empty".
std::string Header(const nlohmann::json& record, const std::string& name) {
  for (const auto& h : record["headers"]) {
    if (h[0] == name) return h[1];
  }
  return "<absent>";
}

TEST(PostInvokerUrlTest, SchemeEndpointAndFullNameJoinedWithNothingBetween) {
  // The configuration is static, so it is cleared before the test and again at the end; otherwise
  // the changed DEV2 endpoint would reach later tests.
  DataManager::ResetAll();
  ServerConfig config = ServerConfig::Defaults();
  config.environments["DEV2"].endpoint = "h.example:3000";
  DataManager::SetConfig(config);
  PostInvoker invoker(std::make_shared<const Channel>(Channel{"h.example:3000"}));
  EXPECT_EQ(invoker.Url(Api::BatchMethod()), "https://h.example:3000/kavro.api.Api/Batch");
  // An endpoint no environment has gets https.
  EXPECT_EQ(PostInvoker::getProtocol("other.example"), "https://");
  DataManager::ResetAll();
}

// An error built from a message alone gets a title and the code Internal. One read from an empty
// reply body differs: there the title is empty and the code Ok.
TEST(PostInvokerUrlTest, KavroErrorDefaults) {
  KavroError e("boom");
  EXPECT_EQ(e.Title(), "Error");
  EXPECT_EQ(e.Code(), types::ErrorCode::Internal);
  EXPECT_STREQ(e.what(), "boom");
}

TEST_F(DevServerTest, LoginCallsBlockLogOnlyNonSecretHeadersAndCarryNoSessionHeaders) {
  // Capture starts before the session opens, because the lines under test are written by the login
  // calls themselves.
  base::LogCapture log;
  OpenSession();
  auto records = server->Requests();
  // An ASSERT, not an EXPECT: the lines below index both records. Registration comes first, then
  // the session.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["path"], "/kavro.api.LoginApi/CreateUser");
  EXPECT_EQ(records[0]["text"], "name: \"tester\"");
  EXPECT_EQ(Header(records[0], "user_id"), "<absent>");
  EXPECT_EQ(records[1]["path"], "/kavro.api.LoginApi/CreateSession");
  EXPECT_EQ(Header(records[1], "version"), "3072");
  EXPECT_EQ(Header(records[1], "Content-Type"), "application/octet-stream");
  // Also proves that the capture works; with an empty log the search for "auth_key" below would
  // pass without testing anything.
  EXPECT_TRUE(log.Contains(base::Level::kInfo, "version=3072"));
  // The auth key went in the body, never into the log.
  std::string body = records[1]["text"];
  // Looks for the field name in the body, and the loop below looks for the same name in the log
  // lines.
  EXPECT_NE(body.find("auth_key: \""), std::string::npos);
  EXPECT_NE(body.find("os: OS_ANDROID"), std::string::npos);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find("auth_key"), std::string::npos) << line;
}

TEST_F(DevServerTest, BatchGoesOutWithSessionHeadersAndComesBackAnswered) {
  OpenSession();
  // Drops the two login records, so that the batch is record 0. The log capture likewise starts
  // after the login calls, which do write to the log.
  server->ClearRecords();
  base::LogCapture log;
  // A body large enough for libcurl to ask for 100-continue unless told not to.
  types::user::Config big;
  big.Items().insert_or_assign("Blob", std::string(1500000, 'x'));
  auto [error, response] = RunBatch({{"GetUserProfile", ""}, {"UpdateUserConfig", big.ToBytes()}, {"NoSuchCall", ""}});
  // The error stays null although the third call is unknown: a failed item does not fail the
  // batch.
  ASSERT_FALSE(error);
  ASSERT_TRUE(response);

  auto records = server->Requests();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["method"], "POST");
  EXPECT_EQ(records[0]["path"], "/kavro.api.Api/Batch");
  // Entry 0 of the session headers is the user id and entry 1 the session key; later tests rely on
  // this order too.
  EXPECT_EQ(Header(records[0], "user_id"), sessionHeaders[0].second);
  EXPECT_EQ(Header(records[0], "session_key"), sessionHeaders[1].second);
  EXPECT_EQ(Header(records[0], "Content-Type"), "application/octet-stream");
  // With an Expect header libcurl holds the body back for a while, waiting for the server's
  // interim reply.
  EXPECT_EQ(Header(records[0], "Expect"), "<absent>");
  ASSERT_EQ(records[0]["batch"].size(), 3u);
  EXPECT_EQ(records[0]["batch"][0]["name"], "GetUserProfile");
  EXPECT_EQ(records[0]["batch"][1]["name"], "UpdateUserConfig");
  // The asynchronous form writes nothing to the log, the session key least of all.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find(sessionHeaders[1].second), std::string::npos) << line;

  // Answers stand in request order: index 0 belongs to GetUserProfile, index 2 to NoSuchCall.
  ASSERT_EQ(response->Responses().size(), 3u);
  auto profile = types::RpcResult::Parse(response->Responses()[0]->Data());
  ASSERT_TRUE(profile->User() && profile->User()->Profile());
  EXPECT_EQ(profile->User()->Profile()->Name(), "提督");
  EXPECT_EQ(profile->StructVersion(), 3072);
  // An unknown call is a failed item carrying an Error.
  EXPECT_FALSE(response->Responses()[2]->BatchExecuteSuccess());
  // The success flag decides how an item's bytes are to be read: as an RpcResult when it is set,
  // as an Error when it is not.
  auto failed = types::Error::Parse(response->Responses()[2]->Data());
  EXPECT_EQ(failed->Code(), types::ErrorCode::Unimplemented);
}

// Sorts failures into three kinds: an error reply whose body can be read, one whose body cannot,
// and a connection that ends without a reply.
TEST_F(DevServerTest, ErrorRepliesAndTransportFailures) {
  OpenSession();
  struct Case {
    const char* name;
    nlohmann::json fault;
    // Compared for the Kavro kind only; in the other rows the empty texts and Ok are fillers.
    std::string title, message;  // of the KavroError
    types::ErrorCode code;
    enum { Kavro, Parse, Transport } kind;
  };
  // In the first row the wire code 30 must arrive as OtherLoginSession. In the second an empty
  // body reads as an error with every field unset, so the code is Ok although the status is 503: a
  // caught KavroError with code Ok is still a failure.
  const Case cases[] = {
      {"error body", {{"kind", "http_error"}, {"status", 500}, {"title", "障害"}, {"message", "m"}, {"code", 30}},
       "障害", "m", types::ErrorCode::OtherLoginSession, Case::Kavro},
      {"empty body", {{"kind", "http_error"}, {"status", 503}, {"body", "empty"}}, "", "", types::ErrorCode::Ok, Case::Kavro},
      {"html body", {{"kind", "http_error"}, {"status", 502}, {"body", "html"}}, "", "", types::ErrorCode::Ok, Case::Parse},
      {"closed", {{"kind", "close"}}, "", "", types::ErrorCode::Ok, Case::Transport},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fault is used up by one request, so each round queues its own just before the call.
    server->Fault(c.fault);
    auto [error, response] = RunBatch({{"GetUserProfile", ""}});
    // Must stop the test when no error is set, because rethrowing a null exception pointer is
    // undefined.
    ASSERT_TRUE(error);
    try {
      // Rethrowing is the way to learn the type behind the pointer. The handler that catches it
      // checks the expected kind, and a type without a handler leaves the test body and fails it.
      std::rethrow_exception(error);
    } catch (const KavroError& e) {
      EXPECT_EQ(c.kind, Case::Kavro);
      EXPECT_EQ(e.Title(), c.title);
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.Code(), c.code);
    } catch (const messages::InvalidDataError&) {
      EXPECT_EQ(c.kind, Case::Parse);
    } catch (const TransportError&) {
      EXPECT_EQ(c.kind, Case::Transport);
    }
  }
  // The blocking form throws the same kinds.
  server->Fault({{"kind", "http_error"}, {"status", 401}, {"body", "empty"}});
  LoginApi::LoginApiClient login(DataManager::postInvoker());
  try {
    login.CreateUser(types::login::UserParam{});
    // Reached only if the call returns normally; without it a missing exception would go
    // unnoticed.
    ADD_FAILURE() << "no failure";
  } catch (const KavroError& e) {
    // The HTTP status 401 is not turned into an error code; the code comes from the body, which is
    // empty here.
    EXPECT_EQ(e.Code(), types::ErrorCode::Ok);
    EXPECT_EQ(e.Title(), "");
  }
}

TEST_F(DevServerTest, NothingListeningIsATransportFailure) {
  ServerConfig config = DataManager::Config();
  // Port 1 on loopback normally has no listener, so the connection is refused. The rest of the
  // configuration is a copy of the current one.
  config.environments["DEV"].endpoint = "127.0.0.1:1";
  DataManager::SetConfig(config);
  auto [error, response] = RunBatch({{"GetUserProfile", ""}});
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), TransportError);
}

TEST_F(DevServerTest, AStalledAnswerIsATransportFailure) {
  OpenSession();
  // The limits are static, and a failed ASSERT returns early; the destructor puts the defaults
  // back on every way out.
  struct Restore {
    ~Restore() { PostInvoker::Limits() = {}; }
  } restore;
  // Set after the session is open, so the login calls still run under the usual limits. The answer
  // is due after 2000 ms, so a 200 ms stall limit gives up long before it.
  PostInvoker::Limits().stall = std::chrono::milliseconds(200);
  server->Fault({{"kind", "delay"}, {"ms", 2000}});
  auto [error, response] = RunBatch({{"GetUserProfile", ""}});
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), TransportError);
}

// A call still in flight when the test's world is reset: the session state's HTTP client is
// joined, and whatever it posted for the reset loop is dropped, never run by the next one.
TEST_F(DevServerTest, AnAnswerForAResetLoopIsDroppedAndItsAwaiterFreed) {
  OpenSession();
  server->Fault({{"kind", "delay"}, {"ms", 300}});
  types::BatchRequest request;
  Api::ApiClient client(DataManager::postInvoker());
  int live = 0;
  // Lives inside the coroutine frame, so its count falls back to 0 only when the frame is
  // destroyed, whether or not the coroutine finished.
  struct Tracker {
    int& live;
    explicit Tracker(int& l) : live(l) { ++live; }
    ~Tracker() { --live; }
  };
  // Captures nothing and takes its data as parameters: captures would belong to the lambda object,
  // not to the coroutine frame. The references stay valid because the objects behind them are
  // declared before the task.
  auto awaiter = [](Api::ApiClient& c, const types::BatchRequest& r, const messages::Metadata& h,
                    int& live) -> engine::Task<void> {
    Tracker t(live);
    co_await c.BatchAsync(r, h);
  };
  engine::Task<void> waiting = awaiter(client, request, sessionHeaders, live);
  // The task starts at once and runs up to its co_await without a tick.
  EXPECT_EQ(live, 1);
  // The order is the point of the test. The loop is reset while the 300 ms answer is pending, then
  // the client is joined, and the tick would run the completion if the new loop had taken it.
  engine::MainLoop::Reset();
  DataManager::ResetAll();  // joins the client's thread: its completion is posted by now
  engine::MainLoop::Tick(0.016);
  // The coroutine was never resumed, so the task is not completed, yet its frame is gone.
  EXPECT_FALSE(waiting.IsCompleted());
  EXPECT_EQ(live, 0);
}

TEST_F(DevServerTest, BatchLevelErrorAndEmptySuccessBody) {
  OpenSession();
  server->Fault({{"kind", "batch_error"}, {"code", 34}, {"title", "t"}});
  auto [error, response] = RunBatch({{"GetUserProfile", ""}});
  // A rejected batch is still an answered call: the error pointer is null, and the reason, wire
  // code 34, sits in the response with no items beside it.
  ASSERT_FALSE(error);
  ASSERT_TRUE(response->Error());
  EXPECT_EQ(response->Error()->Code(), types::ErrorCode::UnmatchSessionKey);
  EXPECT_TRUE(response->Responses().empty());

  // A success reply with an empty body is the answer with every field unset.
  server->Fault({{"kind", "http_error"}, {"status", 200}, {"body", "empty"}});
  auto [error1, empty] = RunBatch({{"GetUserProfile", ""}});
  ASSERT_FALSE(error1);
  EXPECT_FALSE(empty->Error());
  EXPECT_TRUE(empty->Responses().empty());

  // A stale session key is answered the same way by the server itself.
  sessionHeaders[1].second = "stale";
  auto [error2, stale] = RunBatch({{"GetUserProfile", ""}});
  ASSERT_FALSE(error2);
  ASSERT_TRUE(stale->Error());
  EXPECT_EQ(stale->Error()->Code(), types::ErrorCode::UnmatchSessionKey);
}

}  // namespace
}  // namespace kavro::api

namespace kavro::api {
namespace {

using testing::DevServerTest;

// Blocking GET. An HTTP error status comes back in the response, which is how the 404 below can be
// checked.
engine::platform::HttpResponse Get(const std::string& url) {
  engine::platform::HttpRequest request;
  request.url = url;
  return engine::platform::HttpClient::SendBlocking(request);
}

TEST_F(DevServerTest, ScriptedAnswerCountDelayAndNotices) {
  OpenSession();
  // The three faults act together on the next batch: its two calls get one answer, 50 ms late, and
  // answer 0 is marked as maintenance.
  server->Fault({{"kind", "answer_count"}, {"count", 1}});
  server->Fault({{"kind", "delay"}, {"ms", 50}});
  server->Fault({{"kind", "maintenance"}, {"index", 0}});
  auto [error, response] = RunBatch({{"GetUserProfile", ""}, {"GetUserDecks", ""}});
  ASSERT_FALSE(error);
  ASSERT_EQ(response->Responses().size(), 1u);
  EXPECT_TRUE(types::RpcResult::Parse(response->Responses()[0]->Data())->IsMaintenance());

  // MYSQL_DEV1 is the storage folder of DEV. Until notices are set, the file does not exist.
  auto none = Get(DataManager::StorageUrl("maintenance/MYSQL_DEV1.json"));
  EXPECT_EQ(none.status, 404);
  server->Maintenance(nlohmann::json::array({{{"id", 1}}}));
  auto notices = Get(DataManager::StorageUrl("maintenance/MYSQL_DEV1.json"));
  EXPECT_EQ(notices.status, 200);
  EXPECT_EQ(nlohmann::json::parse(notices.body)[0]["id"], 1);
  // Stops before the pointer is dereferenced in the next check.
  ASSERT_NE(notices.Header("date"), nullptr);
  EXPECT_TRUE(base::DateTime::ParseRfc1123(*notices.Header("date")).has_value()) << *notices.Header("date");
}

}  // namespace
}  // namespace kavro::api
