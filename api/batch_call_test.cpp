// The batch call over HTTP against the devserver: recording, distribution, the struct-version
// gate, the merge and the lock.
#include <gtest/gtest.h>

#include <optional>

#include "api/batch_call_invoker.h"
#include "api/kavro_error.h"
#include "api/testing/devserver_session.h"
#include "framework/game_manager.h"
#include "google/protobuf/empty.msg.h"

namespace kavro::api {
namespace {

using Calls = Api::ApiClient::BatchCalls;
using testing::DevServerTest;

// The names are copied into the function, since it runs after Reads has returned. Calls are
// recorded in the order of the list, and a name not handled here adds none.
Api::ApiClient::BatchFunction Reads(std::vector<std::string> names) {
  return [names](Api::ApiClient& c) {
    Calls calls;
    wkt::Empty e;
    for (const auto& n : names) {
      if (n == "GetUserProfile") calls.push_back(c.GetUserProfileAsync(e));
      if (n == "GetUserConfig") calls.push_back(c.GetUserConfigAsync(e));
      if (n == "GetUserDecks") calls.push_back(c.GetUserDecksAsync(e));
      if (n == "GetUserVoice") calls.push_back(c.GetUserVoiceAsync(e));
      if (n == "GetUserTarot") calls.push_back(c.GetUserTarotAsync(e));
    }
    return calls;
  };
}

// BaseFailure goes through OnBatchAsyncBase and so sees the raw failure, without the overlay,
// lock, gate and merge that OnBatchAsync adds.
class BatchCallTest : public DevServerTest {
 protected:
  // The failure of OnBatchAsyncBase on the session client, or null.
  std::exception_ptr BaseFailure(const std::vector<std::string>& names) {
    auto task = DataManager::Client()->OnBatchAsyncBase(Reads(names), std::nullopt);
    try {
      Run(std::move(task));
    } catch (...) {
      // The exception is handed back instead of checked here, because the cases expect different
      // types.
      return std::current_exception();
    }
    return nullptr;
  }
};

TEST_F(BatchCallTest, EachCallIsAnsweredFromItsItemOrFailsAsTheReplySays) {
  Connect();
  struct Case {
    const char* name;
    nlohmann::json fault;
    std::string message;  // of the KavroError every call fails with
    int code;
    bool wrapped;  // the exchange failed: an AggregateError around it
  };
  // The first four cases fail within a reply that arrived, so the KavroError comes bare. In the
  // last one the exchange itself fails and Distribute wraps the error. The two errors built from a
  // message alone are expected with code 13.
  const Case cases[] = {
      {"answer count", {{"kind", "answer_count"}, {"count", 3}}, "invalid batch responses count 3 4", 13, false},
      {"batch error beside full answers", {{"kind", "batch_error"}, {"title", "T"}, {"message", "held"}, {"code", 30}},
       "held", 30, false},
      {"failed item without data", {{"kind", "item_error"}, {"name", "GetUserTarot"}, {"body", "empty"}},
       "unknown error /kavro.api.Api/GetUserTarot", 13, false},
      {"failed item with an Error", {{"kind", "item_error"}, {"name", "GetUserTarot"}, {"message", "no"}, {"code", 31}},
       "no", 31, false},
      {"error reply", {{"kind", "http_error"}, {"status", 500}, {"message", "down"}, {"code", 34}}, "down", 34, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->Fault(c.fault);
    // GetUserTarot is third, so for the item faults the first two calls are answered and the error
    // comes from awaiting the third.
    auto failure = BaseFailure({"GetUserProfile", "GetUserConfig", "GetUserTarot", "GetUserVoice"});
    ASSERT_TRUE(failure);
    try {
      std::rethrow_exception(failure);
    } catch (const AggregateError& e) {
      ASSERT_TRUE(c.wrapped);
      // The exchange has one cause, so the wrapper holds exactly one inner error, and message and
      // code are checked on that one.
      ASSERT_EQ(e.InnerExceptions().size(), 1u);
      try {
        std::rethrow_exception(e.InnerExceptions()[0]);
      } catch (const KavroError& inner) {
        EXPECT_EQ(inner.what(), c.message);
        EXPECT_EQ(static_cast<int>(inner.Code()), c.code);
      }
    } catch (const KavroError& e) {
      EXPECT_FALSE(c.wrapped);
      EXPECT_EQ(e.what(), c.message);
      EXPECT_EQ(static_cast<int>(e.Code()), c.code);
    }
  }
  // The names are there although the last batch failed, as full method names in recording order.
  EXPECT_EQ(DataManager::Client()->LastRequestNames(),
            (std::vector<std::string>{"/kavro.api.Api/GetUserProfile", "/kavro.api.Api/GetUserConfig",
                                      "/kavro.api.Api/GetUserTarot", "/kavro.api.Api/GetUserVoice"}));
}

// A batch without calls still goes over the wire, with nothing after the colon in the log. The
// result is the same store object as before, not a copy.
TEST_F(BatchCallTest, AnEmptyBatchIsPostedAndReturnsTheStoreUntouched) {
  Connect();
  auto before = GrpcUtil::RpcResult();
  auto result = Run(DataManager::Client()->OnBatchAsync([](Api::ApiClient&) { return Calls{}; }));
  EXPECT_EQ(result, before);
  EXPECT_EQ(Wire(), (std::vector<std::string>{"/kavro.api.Api/Batch:"}));
  EXPECT_EQ(ServerClock::GetServerTime().Year(), 1);  // the clock keeps its base
}

TEST_F(BatchCallTest, AnswersMergeInOrderAndSetTheClockFromTheLast) {
  Connect();
  server->FixTime(1700000000);
  // A fixed realtime source keeps the clock from moving between the merge and the check.
  ServerClock::SetRealtimeSource([] { return 10.0f; });
  auto result = Run(DataManager::Client()->OnBatchAsync(Reads({"GetUserProfile", "GetUserConfig"})));
  ASSERT_TRUE(result);
  EXPECT_EQ(result, GrpcUtil::RpcResult());
  ASSERT_TRUE(DataManager::User());
  EXPECT_TRUE(DataManager::User()->Profile());
  EXPECT_TRUE(DataManager::User()->Config());
  // The clock is expected one second behind the answer's time, at 1699999999.
  EXPECT_EQ(ServerClock::GetServerTime(), base::FromUnixSeconds(1700000000 - 1));
  // The overlay belongs to the batch, not to its calls: two calls, one start and one end.
  EXPECT_EQ(shell->loadingStarts, 1);
  EXPECT_EQ(shell->loadingEnds, 1);
}

TEST_F(BatchCallTest, StructVersionGate) {
  EXPECT_FALSE(Api::ApiClient::FailsStructVersionGate(3072));
  // 3073 is newer within the same upper part; 0 and 3071 are older with a different one; 3328 is
  // both newer and in the next block of 256.
  for (int v : {0, 3071, 3073, 3328}) EXPECT_TRUE(Api::ApiClient::FailsStructVersionGate(v)) << v;

  Connect();
  // The batch waits for the update dialog to be answered, so the button press is lined up before
  // it runs.
  shell->answers = {std::string(ErrorHandling::kStoreButton)};
  // Index 2 is the third answer: Profile and Config are merged before the stop, Decks and Voice
  // are not.
  server->Fault({{"kind", "struct_version"}, {"index", 2}, {"value", 3073}});
  auto result = Run(DataManager::Client()->OnBatchAsync(
      Reads({"GetUserProfile", "GetUserConfig", "GetUserDecks", "GetUserVoice"})));
  EXPECT_FALSE(result);
  // The answers before the stop stay merged, the rest are not.
  EXPECT_TRUE(DataManager::User()->Profile());
  EXPECT_TRUE(DataManager::User()->Config());
  EXPECT_FALSE(DataManager::User()->Decks());
  EXPECT_FALSE(DataManager::User()->Voice());
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(shell->dialogs[0]->spec.message, ErrorHandling::kUpdateText);
  EXPECT_EQ(shell->dialogs[0]->ButtonNames(), std::vector<std::string>{std::string(ErrorHandling::kStoreButton)});
  EXPECT_FALSE(shell->loading);  // the overlay ends on a gate stop too
  EXPECT_TRUE(Api::ApiClient::GoStore());
  EXPECT_EQ(engine::platform::OpenedUrls().back(), DataManager::Config().storePage);

  // From now on every version passes.
  server->Fault({{"kind", "struct_version"}, {"index", 0}, {"value", 0}});
  // Version 0 would fail the gate; it passes only because the stop above set GoStore.
  EXPECT_TRUE(Run(DataManager::Client()->OnBatchAsync(Reads({"GetUserDecks"}))));
  EXPECT_TRUE(DataManager::User()->Decks());
}

TEST_F(BatchCallTest, ALockHeldBeforeStaysAfterSuccessAndIsClearedByAFailure) {
  Connect();
  // An optional lets the test end the outer lock at a chosen point, before the end of the scope.
  std::optional<core::ActionLock> held;
  held.emplace();
  EXPECT_TRUE(Run(DataManager::Client()->OnBatchAsync(Reads({"GetUserProfile"}))));
  EXPECT_TRUE(core::GameManager::ActionLocked());

  server->Fault({{"kind", "close"}});
  EXPECT_THROW(Run(DataManager::Client()->OnBatchAsync(Reads({"GetUserProfile"}))), AggregateError);
  // The outer lock object still exists here, yet the failed batch has cleared the locked state.
  EXPECT_FALSE(core::GameManager::ActionLocked());
  EXPECT_FALSE(shell->loading);

  // Ends the outer lock so the next batch starts with none held; after its success there must be
  // none either.
  held.reset();
  EXPECT_TRUE(Run(DataManager::Client()->OnBatchAsync(Reads({"GetUserProfile"}))));
  EXPECT_FALSE(core::GameManager::ActionLocked());
}

}  // namespace
}  // namespace kavro::api
