// The main tutorial step: how t is read, which batched writes go out, and what they send.
#include "google/protobuf/empty.msg.h"
#include "kavro/api.msg.h"
#include "shell/tutorial_main.h"

#include <gtest/gtest.h>

#include "api/testing/devserver_session.h"
#include "engine/platform/analytics_sink.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::scenes {
namespace {

using api::types::user::Config;

// Replaces the whole store with one that holds just these entries, so a case sees nothing of the
// one before it. With present = false the user record carries no config at all, which Find tells
// apart from a config without the key. A key given twice keeps its last value.
void SetConfig(const std::vector<std::pair<std::string, std::string>>& entries, bool present = true) {
  auto store = std::make_shared<api::types::RpcResult>();
  auto user = std::make_shared<api::types::user::All>();
  if (present) {
    auto config = std::make_shared<Config>();
    for (const auto& [k, v] : entries) config->Items().insert_or_assign(k, v);
    user->SetConfig(config);
  }
  store->SetUser(user);
  api::GrpcUtil::SetRpcResult(store);
}

// Runs Find and Get against the same store. A missing entry and the text "abc" both give a found
// 0, while a store without a config gives none from Find and still 0 from Get.
TEST(TutorialMainTest, ReadsTheStepWithZeroForAnythingUnreadable) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> entries;
    bool present;
    std::optional<int32_t> found;
  };
  const Case cases[] = {
      {{{"System_Tutorial_Main", "140"}}, true, 140},
      {{{"System_Tutorial_Main", "abc"}}, true, 0},
      {{}, true, 0},
      {{}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SetConfig(c.entries, c.present);
    EXPECT_EQ(TutorialMain::Find(), c.found);
    EXPECT_EQ(TutorialMain::Get(), c.found.value_or(0));
  }
  // Both keys sit in one config, so this also shows that each reader picks its own entry: 210
  // finishes the main tutorial while the prologue reads 1.
  SetConfig({{"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "1"}});
  EXPECT_TRUE(TutorialMain::IsFinished());
  EXPECT_EQ(TutorialMain::Prologue(), 1);
  // The overload with an argument judges 209 itself and ignores the 210 in the store.
  EXPECT_FALSE(TutorialMain::IsFinished(209));
  // The store is shared through static calls, so it is reset here to keep these entries out of
  // later tests.
  api::GrpcUtil::ResetForTests();
}

// Checks each condition on both sides of its limit. The step is passed in, so no store has to be
// set up and nothing is sent.
TEST(TutorialMainTest, BatchedWritesHoldOnlyUnderTheirConditions) {
  struct Case {
    const char* name;
    // The factories are overloaded. This pointer type picks the version that takes t, not the one
    // that reads the store.
    TutorialMainWrite (*make)(int32_t);
    int32_t t;
    std::optional<int32_t> written;
  };
  const Case cases[] = {
      {"gacha end at 20", &TutorialMainWrite::GachaEnd, 20, 21},
      {"gacha end at 21", &TutorialMainWrite::GachaEnd, 21, std::nullopt},
      {"gacha end at 10", &TutorialMainWrite::GachaEnd, 10, std::nullopt},
      {"ship build at 21", &TutorialMainWrite::ShipBuild, 21, 30},
      {"ship build at 0", &TutorialMainWrite::ShipBuild, 0, 30},
      {"ship build at 29", &TutorialMainWrite::ShipBuild, 29, 30},
      // A later step is never sent back to 30.
      {"ship build at 30", &TutorialMainWrite::ShipBuild, 30, std::nullopt},
      {"ship build at 140", &TutorialMainWrite::ShipBuild, 140, std::nullopt},
      {"ship build at 210", &TutorialMainWrite::ShipBuild, 210, std::nullopt},
      {"win at 140", &TutorialMainWrite::BattleWin, 140, 200},
      {"win at 209", &TutorialMainWrite::BattleWin, 209, 200},
      {"win at 0", &TutorialMainWrite::BattleWin, 0, 200},
      {"win at 210", &TutorialMainWrite::BattleWin, 210, std::nullopt},
  };
  for (const auto& c : cases) {
    TutorialMainWrite w = c.make(c.t);
    EXPECT_EQ(w.Step(), c.written) << c.name;
    // Must be an ASSERT, because the lines below dereference the record. It is also there when the
    // condition fails; it then just has no entries.
    ASSERT_TRUE(w.Record()) << c.name;
    if (c.written) {
      EXPECT_EQ(w.Record()->Items().size(), 1u) << c.name;
      EXPECT_EQ(w.Record()->GetString("System_Tutorial_Main", ""), std::to_string(*c.written)) << c.name;
    } else {
      EXPECT_TRUE(w.Record()->Items().empty()) << c.name;
    }
  }
}

// Sends real batches to the development server under a logged-in session and looks at three
// things: the calls on the wire, the config record received and the analytics events.
class TutorialMainWriteDevServerTest : public api::testing::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    engine::platform::AnalyticsSink::SetProjectId(std::string(core::Analytics::kDevelopmentProject));
    loggedIn = std::make_unique<LoggedIn>(shell.get());
    // The global keeps a plain pointer to an object this fixture owns. TearDown therefore clears
    // it before the fixture and its loggedIn go away.
    core::SetFrameworkServices(loggedIn.get());
  }
  void TearDown() override {
    core::SetFrameworkServices(nullptr);
    core::Analytics::Reset();
    engine::platform::AnalyticsSink::Reset();
    DevServerTest::TearDown();
  }

  // The shell's services with a logged-in session.
  struct LoggedIn : api::testing::FakeShell::Services {
    using Services::Services;
    bool IsLogin() override { return true; }
  };
  std::unique_ptr<LoggedIn> loggedIn;

  // The tutorial events sent (the login sends its own).
  static std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : engine::platform::AnalyticsSink::Events()) {
      // rfind with start position 0 can match only at the beginning of the name, which makes this
      // a prefix test.
      if (e.name.rfind("tutorial_", 0) == 0) names.push_back(e.name);
    }
    return names;
  }

  // The config record of the last batch, as the server read it.
  std::string LastConfigText() {
    auto requests = server->Requests();
    // Needs at least one request on record. UpdateUserConfig closes the batch, so the last item is
    // the config record; an item without text reads as an empty string.
    const auto& items = requests.back()["batch"];
    return items.back().value("text", "");
  }
};

TEST_F(TutorialMainWriteDevServerTest, GoesAfterTheActionAndLogsItsStep) {
  Connect();
  // The action returns just its own call. SendWith adds the config call behind it, as the order on
  // the wire shows below.
  api::DataManager::BatchFunction action = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionInitGachaEndAsync(wkt::Empty())};
  };
  auto result = Run(TutorialMainWrite::GachaEnd(20).SendWith(action));
  ASSERT_TRUE(result);
  EXPECT_EQ(Wire(), (std::vector<std::string>{"/kavro.api.Api/Batch:ActionInitGachaEnd,UpdateUserConfig"}));
  EXPECT_NE(LastConfigText().find("value: \"21\""), std::string::npos) << LastConfigText();
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"tutorial_main_21"}));
  // The server's answer was merged: the store reads the new step.
  EXPECT_EQ(TutorialMain::Get(), 21);
}

TEST_F(TutorialMainWriteDevServerTest, AFailedConditionSendsAnEmptyRecordAndNoEvent) {
  Connect();
  api::DataManager::BatchFunction action = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionInitGachaEndAsync(wkt::Empty())};
  };
  ASSERT_TRUE(Run(TutorialMainWrite::GachaEnd(21).SendWith(action)));
  EXPECT_EQ(Wire(), (std::vector<std::string>{"/kavro.api.Api/Batch:ActionInitGachaEnd,UpdateUserConfig"}));
  // The call still goes out at t = 21, but its record has no entries, so the field name does not
  // occur in the text.
  EXPECT_EQ(LastConfigText().find("items"), std::string::npos) << LastConfigText();
  EXPECT_TRUE(EventNames().empty());
}

// Starts at t = 20, where the condition holds and a step exists. That no event appears shows that
// logging waits for the batch's answer and does not follow from the condition alone.
TEST_F(TutorialMainWriteDevServerTest, AFailedBatchLogsNoStep) {
  Connect();
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "batch_error"}, {"code", 13}, {"path", "/kavro.api.Api/Batch"}});
  // The answer is laid down before the batch runs, so that the failure does not wait for a user.
  shell->answers = {api::testing::kTitle};
  api::DataManager::BatchFunction action = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionInitGachaEndAsync(wkt::Empty())};
  };
  EXPECT_FALSE(Run(TutorialMainWrite::GachaEnd(20).SendWith(action)));
  EXPECT_TRUE(EventNames().empty());
}

}  // namespace
}  // namespace kavro::scenes
