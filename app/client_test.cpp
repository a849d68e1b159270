#include "app/client_options.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "app/client.h"
#include "base/log.h"
#include "engine/loop/main_loop.h"
#include "engine/core/world.h"
#include "engine/loop/time.h"
#include "engine/platform/scoped_data_root.h"
#include "binding/selector.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "shell/tap_effector.h"

namespace kavro::app {
namespace {

ParsedOptions Parse(std::vector<std::string_view> args) { return ParseClientOptions(args); }

TEST(ClientOptionsTest, ParsesTheRunOptions) {
  ParsedOptions none = Parse({});
  EXPECT_TRUE(none.error.empty());
  EXPECT_FALSE(none.options.frames);
  EXPECT_FALSE(none.options.realtime);
  EXPECT_DOUBLE_EQ(none.options.dt, 1.0 / 60.0);

  ParsedOptions all = Parse({"--frames", "300", "--realtime", "--dt", "0.05"});
  ASSERT_TRUE(all.error.empty()) << all.error;
  EXPECT_EQ(all.options.frames, 300);
  EXPECT_TRUE(all.options.realtime);
  EXPECT_DOUBLE_EQ(all.options.dt, 0.05);
}

TEST(ClientOptionsTest, RejectsBadArguments) {
  const std::vector<std::vector<std::string_view>> bad = {
      {"--frames"}, {"--frames", "-1"}, {"--frames", "10x"}, {"--frames", ""},
      {"--dt", "0"}, {"--dt", "nan"},   {"--dt", "inf"},     {"--bogus"},
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(Parse(args).error.empty()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}

TEST(ClientTest, BootsToTitleRunsTheRequestedFramesAndPrintsASummary) {
  engine::platform::ScopedDataRoot root;
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
  base::LogCapture capture;
  ClientOptions options;
  options.frames = 30;
  options.dt = 0.1;
  std::atomic<bool> quit{false};
  EXPECT_EQ(RunClient(options, quit), 0);
  EXPECT_EQ(engine::Time::frameCount(), 30);
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, "30 frames, simulated time 3.000 s"));
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, "kavro-client: screen Title"));
  EXPECT_EQ(core::GameManager::CurrentState()->Name(), "Title");
  // The boot connects the list items' services, turns multi-touch off and gives the shell its
  // tap effect.
  EXPECT_FALSE(engine::ui::Input::multiTouchEnabled());
  auto& services = core::selector::SelectorServices::Get();
  EXPECT_TRUE(services.preloadSe && services.playSystemSe && services.firstTouch);
  EXPECT_FALSE(services.firstTouch());
  ASSERT_TRUE(scenes::game::TapEffector::OfShell());
  EXPECT_TRUE(scenes::game::TapEffector::OfShell()->IsEnabled());
  core::selector::SelectorServices::Reset();
  engine::ui::UISystem::Reset();
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
}

}  // namespace
}  // namespace kavro::app
