/*
 * Compares the playing music and the scheduled notifications with a stored snapshot at the end of
 * each frame, and logs the differences. The snapshot and the frame subscription live together in
 * one static, and starting or stopping the watch resets both, so the first look reports whatever
 * is already playing or scheduled.
 */
#include "app/road_services.h"

#include <algorithm>
#include <map>
#include <vector>

#include "base/log.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/notifications.h"
#include "framework/bgm_controller.h"
#include "framework/sound_manager.h"

namespace kavro::app {
namespace {

using engine::platform::LocalNotifications;

struct Watch {
  engine::SubscriptionHandle tick;
  std::string music;
  std::map<int, std::string> scheduled;  // id -> text
};

Watch& W() {
  static Watch watch;
  return watch;
}

void Look() {
  Watch& w = W();
  // Silence is stored but not logged, so the same track starting again after a pause gets a new
  // line.
  if (std::string music = MusicPlaying(); music != w.music) {
    w.music = music;
    if (!music.empty()) base::LogInfo("kavro-client: music " + music);
  }
  std::map<int, std::string> now;
  for (int id : LocalNotifications::ScheduledIds()) {
    const auto* notification = LocalNotifications::Find(id);
    if (!notification) continue;
    now[id] = notification->text;
    if (w.scheduled.contains(id)) continue;
    const double seconds = (notification->fireTime - LocalNotifications::UtcNow()).TotalSeconds();
    // Adding 0.5 before the cast rounds to whole seconds: 59.7 becomes 60.2 and prints 60.
    base::LogInfo("kavro-client: notification scheduled " + notification->text + " in " +
                  std::to_string(static_cast<long long>(seconds + 0.5)) + " s");
  }
  // The text comes from the previous snapshot, so that snapshot is replaced only after this loop.
  for (const auto& [id, text] : w.scheduled) {
    if (!now.contains(id)) base::LogInfo("kavro-client: notification cancelled " + text);
  }
  w.scheduled = std::move(now);
}

}  // namespace

std::string MusicPlaying() {
  core::BGMController* channel = core::SoundManager::GetBGM(0);
  if (!channel || !channel->IsPlaying() || !channel->BgmState) return "";
  const auto& state = *channel->BgmState;
  if (state.AudioClip && !state.AudioClip->Address().empty()) return state.AudioClip->Address();
  return state.FileName;
}

void WatchServices() {
  // Stopping first keeps a repeated call from leaving a second subscription that logs everything
  // twice.
  StopWatchingServices();
  W().tick = engine::MainLoop::Subscribe(engine::Phase::EndOfFrame, 2, Look);
}

void StopWatchingServices() {
  Watch& w = W();
  if (w.tick) engine::MainLoop::Unsubscribe(w.tick);
  w = Watch{};
}

}  // namespace kavro::app
