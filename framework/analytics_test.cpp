/*
 * Checks the base of the analytics facade: the gate, the cutting of messages, the sending of user
 * properties and the routing from Debug. Each test drives the facade through a fake session and
 * then reads what arrived in the sink, where Events holds the logged events and Records also holds
 * crash logs and user properties. The recorded properties and the sink are static state shared by
 * the tests, so the fixture resets both before each one.
 */
#include "framework/analytics.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/platform/analytics_sink.h"
#include "framework/debug.h"
#include "framework/framework_services.h"

namespace core {
namespace {

using engine::platform::AnalyticsRecord;
using engine::platform::AnalyticsSink;

// The session the gate reads.
struct Session : FrameworkServices {
  // The defaults describe an ordinary logged-in production player, and a test changes only the
  // fields it is about.
  std::string env = "PROD";
  bool login = true;
  bool developer = false;
  std::string ApiEnv() override { return env; }
  bool IsLogin() override { return login; }
  bool IsDeveloperAccount() override { return developer; }
};

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(std::string(Analytics::kDevelopmentProject), "PROD", true); }

  // Starts a scenario from nothing; it can be called again within a test, as the gate cases do.
  // Analytics::Reset matters as much as the sink's, because a property value remembered from an
  // earlier scenario would not be sent again.
  void Use(std::string project, std::string env, bool login, bool developer = false) {
    Analytics::Reset();
    AnalyticsSink::Reset();
    AnalyticsSink::SetProjectId(std::move(project));
    session.env = std::move(env);
    session.login = login;
    session.developer = developer;
  }

  // Tests may change this object midway, since `services` points to it rather than to a copy. It
  // must stay declared before `services` to outlive it.
  Session session;
  ScopedFrameworkServices services{&session};

  static std::vector<std::string> ParameterNames(const AnalyticsRecord& r) {
    std::vector<std::string> names;
    for (const auto& p : r.parameters) names.push_back(p.name);
    return names;
  }
};

TEST_F(AnalyticsTest, LogMessagesAreCutIntoAtMostFivePiecesOf100Units) {
  struct Case {
    size_t length;
    std::vector<size_t> pieces;
  };
  // The edges: an empty message leaves only the code, exactly 100 units make one piece with no
  // empty second one, and at 600 the last 100 units are dropped by the limit of five.
  const Case cases[] = {{0, {}}, {30, {30}}, {100, {100}}, {250, {100, 100, 50}}, {600, {100, 100, 100, 100, 100}}};
  for (const auto& c : cases) {
    AnalyticsSink::Clear();
    Analytics::LogError(std::string(c.length, 'x'), 7);
    auto events = AnalyticsSink::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "log_error");
    // The extra parameter is "code", which comes before the pieces.
    ASSERT_EQ(events[0].parameters.size(), c.pieces.size() + 1) << c.length;
    EXPECT_EQ(events[0].parameters[0], (engine::platform::AnalyticsParameter{"code", std::int64_t{7}}));
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(events[0].parameters[i + 1].name, "message[" + std::to_string(i) + "]");
      EXPECT_EQ(std::get<std::string>(events[0].parameters[i + 1].value).size(), c.pieces[i]);
    }
  }
  // Pieces count UTF-16 units: 150 three-byte characters give 100 + 50.
  std::string kana;
  for (int i = 0; i < 150; ++i) kana += "あ";
  auto pieces = Analytics::MessagePieces(kana);
  ASSERT_EQ(pieces.size(), 2u);
  // Each of these characters is one UTF-16 unit but three UTF-8 bytes, so the second piece starts
  // at character 100, which is byte 300. Cutting by bytes would have given five pieces.
  EXPECT_EQ(pieces[1].ToString(), "message[1]=" + kana.substr(300));
}

TEST_F(AnalyticsTest, TheGateOpensForDevelopmentOrARealProductionAccount) {
  struct Case {
    const char* project;
    const char* env;
    bool developer;
    bool enabled;
  };
  // The development project is open even to a developer account outside PROD. The production
  // project needs both the PROD environment and an account that is not a developer's, and an
  // unknown project stays closed.
  const Case cases[] = {
      {"project-kavro-development", "DEV", true, true},
      {"project-kavro-production", "PROD", false, true},
      {"project-kavro-production", "DEV", false, false},
      {"project-kavro-production", "PROD", true, false},
      {"other", "PROD", false, false},
  };
  for (const auto& c : cases) {
    Use(c.project, c.env, true, c.developer);
    EXPECT_EQ(Analytics::IsEnable(), c.enabled) << c.project << " " << c.env;
    Analytics::LogInfo("hello", 0);
    EXPECT_EQ(AnalyticsSink::Events().size(), c.enabled ? 1u : 0u);
    // The crash log gets every message whatever the gate says.
    EXPECT_EQ(AnalyticsSink::Records().front().kind, AnalyticsRecord::Kind::CrashLog);
  }
  // Same project as the first open case, so only the missing login can close the gate.
  Use("project-kavro-development", "PROD", false);
  Analytics::LogEvent("x");
  EXPECT_TRUE(AnalyticsSink::Events().empty());  // not logged in
}

TEST_F(AnalyticsTest, UserPropertiesAreSentOnlyWhenTheyChange) {
  Use("project-kavro-development", "PROD", false);
  // The gate is closed here, yet the value is remembered, which is why the same value after login
  // counts as unchanged.
  Analytics::SetUserProperty("level", "3");
  session.login = true;
  Analytics::SetUserProperty("level", "3");
  EXPECT_TRUE(AnalyticsSink::Records().empty());  // recorded before login, not resent
  Analytics::SetUserProperty("level", "4");
  // The repeat adds no record: of the four calls, only the first "4" is sent.
  Analytics::SetUserProperty("level", "4");
  auto records = AnalyticsSink::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "level");
  EXPECT_EQ(records[0].value, "4");
}

TEST_F(AnalyticsTest, DebugRoutesWarningsAndErrorsToAnalyticsOnly) {
  base::LogCapture console;
  Debug::LogError("x");
  Debug::LogWarning("w");
  Debug::LogException(std::runtime_error("boom"));
  // A failed assertion leaves neither a console line nor an event, so three events remain from
  // four calls.
  Debug::Assert(false, "ignored");
  EXPECT_TRUE(console.Lines().empty());
  auto events = AnalyticsSink::Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "log_error");
  EXPECT_EQ(events[1].name, "log_warning");
  EXPECT_EQ(events[2].name, "log_exception");
  // Exceptions carry message pieces only, without the "code" of the other log events.
  EXPECT_EQ(ParameterNames(events[2]), (std::vector<std::string>{"message[0]"}));

  // These two take the opposite route: they write to the console and add no event, so the count
  // stays at three.
  Debug::LogErrorFormat("{0}", {"x"});
  Debug::Log("plain");
  EXPECT_TRUE(console.Contains(base::Level::kError, "x"));
  EXPECT_TRUE(console.Contains(base::Level::kInfo, "plain"));
  EXPECT_EQ(AnalyticsSink::Events().size(), 3u);
}

TEST_F(AnalyticsTest, EventFunctionsUseTheirNamesAndParameters) {
  Analytics::Tutorial("Power_Up", 1);
  Analytics::GetRavEzede(50, "Present");
  Analytics::UserLevelUp(12);
  auto events = AnalyticsSink::Events();
  ASSERT_EQ(events.size(), 2u + 1u);
  // The name is lowercased and the number appended: "Power_Up" and 1 give "tutorial_power_up_1".
  EXPECT_EQ(events[0].name, "tutorial_power_up_1");
  EXPECT_EQ(events[1].name, AnalyticsSink::kEventEarnVirtualCurrency);
  EXPECT_EQ(ParameterNames(events[1]), (std::vector<std::string>{"virtual_currency_name", "value", "from"}));
  EXPECT_EQ(events[2].parameters[0].value, (std::variant<std::int64_t, double, std::string>{std::string("User")}));
}

}  // namespace
}  // namespace core
