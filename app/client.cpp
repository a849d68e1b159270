/*
 * Runs the client from boot to exit status. RunClient picks the clock, probes the data folder,
 * boots, then ticks the main loop until a quit, the frame limit, the end of the road or the
 * timeout, and turns the outcome into a status.
 */
#include "app/client.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "app/boot.h"
#include "app/road.h"
#include "base/log.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"

namespace kavro::app {
namespace {

// Sleeps until the next frame is due on the real clock.
class FramePacer {
 public:
  void Wait() {
    int fps = engine::Time::targetFrameRate();
    // A frame rate of zero or less falls back to 60, which also avoids dividing by zero; 60 gives
    // 16,666,666 ns.
    auto period = std::chrono::nanoseconds(1'000'000'000 / (fps > 0 ? fps : 60));
    auto now = std::chrono::steady_clock::now();
    // A frame late by more than a period restarts the schedule from now, so a long stall causes no
    // burst of catch-up frames. At 60 fps with a frame due at 100 ms, arriving at 110 makes the
    // next due at about 116.7, while arriving at 130 makes it 146.7.
    if (_next.time_since_epoch().count() == 0 || now - _next > period) _next = now;
    _next += period;
    std::this_thread::sleep_until(_next);
  }

 private:
  std::chrono::steady_clock::time_point _next{};
};

// Why the data folder cannot take the client's files (the persistent folder and the preference
// file, which the boot needs), or empty.
std::string DataFolderFailure() {
  try {
    engine::platform::Paths::PersistentDataPath();
    engine::platform::PreferenceStore::Database();
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace

int RunClient(const ClientOptions& options, const std::atomic<bool>& quit) {
  engine::Time::UseRealClock(options.realtime);
  base::LogInfo(std::string("kavro-client: boot (") + (options.realtime ? "real clock" : "virtual clock") + ")");

  if (std::string failure = DataFolderFailure(); !failure.empty()) {
    base::LogError("kavro-client: the data folder " + engine::platform::Paths::DataRoot().string() +
                   " cannot be written: " + failure);
    return kExitDataFolder;
  }
  Boot(BootOptions{options.road, options.scene});

  FramePacer pacer;
  std::int64_t frames = 0;
  auto started = std::chrono::steady_clock::now();
  bool timedOut = false;
  auto roadRunning = [&] {
    RoadStatus s = Road::Status();
    // NotStarted counts as running, so the loop does not stop before the road has begun.
    return s == RoadStatus::NotStarted || s == RoadStatus::Running;
  };
  while (!quit.load() && (!options.frames || frames < *options.frames) && (!options.road || roadRunning())) {
    // Measured on the steady clock even when the game runs on virtual time.
    if (options.timeout &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >= *options.timeout) {
      timedOut = true;
      break;
    }
    if (options.realtime) {
      pacer.Wait();
    } else if (options.road) {
      // Waiting on the server: unpaced frames, but not a busy loop.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::MainLoop::Tick(options.dt);
    ++frames;
  }

  // Read before Shutdown, which resets the road and with it this status.
  const RoadStatus road = Road::Status();
  Shutdown();
  int status = kExitDone;
  if (options.road) {
    if (road == RoadStatus::Failed) {
      status = kExitRoadFailed;
    } else if (road != RoadStatus::Succeeded) {
      // Also reached when a quit or the frame limit cuts the road short; without a road, those two
      // end as kExitDone.
      base::LogError(std::string("kavro-client: the road did not end") + (timedOut ? " in time" : ""));
      status = kExitDidNotEnd;
    }
  } else if (timedOut) {
    base::LogError("kavro-client: timed out");
    status = kExitDidNotEnd;
  }

  char summary[128];
  std::snprintf(summary, sizeof summary, "kavro-client: %lld frames, simulated time %.3f s",
                static_cast<long long>(frames), engine::Time::timeAsDouble());
  base::LogInfo(summary);
  return status;
}

}  // namespace kavro::app
