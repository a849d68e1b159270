// The shell's frame step over the devserver's player, with the server clock set by the test.
#include <gtest/gtest.h>

#include <optional>

#include "api/server_clock.h"
#include "api/testing/devserver_session.h"
#include "engine/core/world.h"
#include "kavro/types/user.msg.h"
#include "shell/game_scene.h"

namespace kavro::scenes::game {
namespace {

class StaminaClockTest : public api::testing::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    engine::World::AttachToMainLoop();
    Connect();
    ASSERT_TRUE(Run(api::DataManager::SyncUserAllAsync(true)));
    profile = api::DataManager::User()->Profile();
    ASSERT_TRUE(profile);
    api::ServerClock::SetRealtimeSource([] { return 0.0f; });
    shell = engine::Node::Create("GameScene")->AddComponent<GameScene>();
  }
  void TearDown() override {
    engine::World::Reset();
    DevServerTest::TearDown();
  }
  // The server time (UTC) read by the next frame.
  static void SetServerTime(base::DateTime utc) {
    base::Timestamp ts = base::ToTimestamp(utc.AddSeconds(1));  // the clock reads one second less
    api::ServerClock::SetBase(ts);
  }
  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }

  std::shared_ptr<api::types::user::Profile> profile;
  GameScene* shell = nullptr;
};

TEST_F(StaminaClockTest, APointComesPerFullFiveMinutesUpToTheCap) {
  const base::DateTime now(2026, 12, 27, 3, 0, 0, 0, base::DateTimeKind::kUtc);
  struct Row {
    int stamina, max;
    std::optional<int64_t> elapsed;  // none: no stamina date
    int expectedStamina;
    int64_t expectedAdvance;
  };
  const Row rows[] = {
      {10, 50, 299, 10, 0},     {10, 50, 600, 12, 600}, {10, 50, 301, 11, 300}, {49, 50, 900, 50, 900},
      {50, 50, 100000, 50, 0},  {60, 50, 900, 60, 0},   {10, 50, -20, 10, 0},   {10, 50, std::nullopt, 10, 0},
  };
  SetServerTime(now);
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.stamina << "/" << row.max << " after " << row.elapsed.value_or(-1));
    profile->SetStamina(row.stamina);
    profile->SetMaxStamina(row.max);
    std::optional<int64_t> date;
    if (row.elapsed) {
      date = base::ToUnixSeconds(now) - *row.elapsed;
      auto ts = std::make_shared<wkt::Timestamp>();
      ts->SetSeconds(*date);
      ts->SetNanos(0);
      profile->SetStaminaDate(ts);
    } else {
      profile->SetStaminaDate(nullptr);
    }
    Frame();
    EXPECT_EQ(profile->Stamina(), row.expectedStamina);
    if (date) {
      EXPECT_EQ(profile->StaminaDate()->Seconds(), *date + row.expectedAdvance);
          }
  }
  // A date outside the calendar changes nothing and throws nothing.
  profile->SetStamina(1);
  auto far = std::make_shared<wkt::Timestamp>();
  far->SetSeconds(INT64_MAX / 2);
  profile->SetStaminaDate(far);
  Frame();
  EXPECT_EQ(profile->Stamina(), 1);
  // Without a connection nothing runs.
  auto ts = std::make_shared<wkt::Timestamp>();
  ts->SetSeconds(base::ToUnixSeconds(now) - 900);
  profile->SetStaminaDate(ts);
  api::DataManager::SetClient(nullptr);
  Frame();
  EXPECT_EQ(profile->Stamina(), 1);
}

TEST_F(StaminaClockTest, ANewGameDayBeginsAtFourInTheMorningJapanTime) {
  // Japan 12/01 03:59 is UTC 11/30 18:59.
  const base::DateTime before(2026, 11, 30, 18, 59, 0, 0, base::DateTimeKind::kUtc);
  struct Step {
    base::DateTime utc;
    bool newDay;
  };
  const Step steps[] = {
      {before, true},                        // the first connected frame, on the first of a month
      {before.AddSeconds(30), false},        // still 03:59
      {before.AddSeconds(60), true},         // 04:00
      {before.AddHours(20).AddSeconds(120), false},  // past midnight Japan time: the same game day
      {before.AddHours(24).AddSeconds(60), true},    // 04:00 of the next day
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.utc.ToString("o"));
    shell->NeedToInformationDisplay = false;
    SetServerTime(step.utc);
    Frame();
    EXPECT_EQ(shell->NeedToInformationDisplay, step.newDay);
  }
}

}  // namespace
}  // namespace kavro::scenes::game
