#include "app/client.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/boot.h"
#include "base/log.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"

namespace kavro::app {
namespace {

// Sleeps until the next frame is due on the real clock.
class FramePacer {
 public:
  void Wait() {
    int fps = engine::Time::targetFrameRate();
    auto period = std::chrono::nanoseconds(1'000'000'000 / (fps > 0 ? fps : 60));
    auto now = std::chrono::steady_clock::now();
    if (_next.time_since_epoch().count() == 0 || now - _next > period) _next = now;
    _next += period;
    std::this_thread::sleep_until(_next);
  }

 private:
  std::chrono::steady_clock::time_point _next{};
};

}  // namespace

int RunClient(const ClientOptions& options, const std::atomic<bool>& quit) {
  engine::Time::UseRealClock(options.realtime);
  base::LogInfo(std::string("kavro-client: boot (") + (options.realtime ? "real clock" : "virtual clock") + ")");

  Boot();

  FramePacer pacer;
  std::int64_t frames = 0;
  while (!quit.load() && (!options.frames || frames < *options.frames)) {
    if (options.realtime) pacer.Wait();
    engine::MainLoop::Tick(options.dt);
    ++frames;
  }

  Shutdown();

  char summary[128];
  std::snprintf(summary, sizeof summary, "kavro-client: %lld frames, simulated time %.3f s",
                static_cast<long long>(frames), engine::Time::timeAsDouble());
  base::LogInfo(summary);
  return 0;
}

}  // namespace kavro::app
