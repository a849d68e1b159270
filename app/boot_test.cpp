/*
 * Checks two promises of the start-up wiring without booting the client: a forgotten task's
 * failure reaches both logs, and a refused picture download ends at once with no texture.
 */
#include "app/boot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/client_services.h"
#include "base/log.h"
#include "engine/platform/analytics_sink.h"
#include "engine/task/when_all.h"

namespace kavro::app {
namespace {

engine::Task<void> FailsAtOnce() {
  throw std::runtime_error("unknown dialog type 7");
  // Never reached, but it makes the function a coroutine, so the exception is stored in the task.
  // Without it the throw would leave the call itself and never reach Forget.
  co_return;
}

TEST(BootTest, AForgottenTaskFailureReachesTheCrashLogAndTheConsole) {
  RouteForgottenFailures();
  base::LogCapture console;
  engine::Forget(FailsAtOnce());

  EXPECT_TRUE(console.Contains(base::Level::kError, "unknown dialog type 7"));
  bool logged = false;
  for (const auto& r : engine::platform::AnalyticsSink::Records()) {
    if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog && r.name.find("unknown dialog type 7") != std::string::npos) {
      logged = true;
    }
  }
  EXPECT_TRUE(logged);
}

TEST(ClientServicesTest, PicturesGoThroughTheCheckedTransport) {
  // Plain HTTP to a host that is not this machine is refused before any request is made.
  auto texture = TheClientServices().DownloadTexture("http://pictures.example/banner.png?sig=1");
  // No main loop tick runs before this check, so the refusal has to be complete when the call
  // returns.
  ASSERT_TRUE(texture.IsCompleted());
  EXPECT_FALSE(texture.Result());
}

}  // namespace
}  // namespace kavro::app
