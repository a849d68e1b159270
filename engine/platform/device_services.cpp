#include "engine/platform/device_services.h"
#include "base/reset_registry.h"

#include <map>

namespace engine::platform {
namespace {

struct State {
  std::vector<HapticStrength> haptics;
  int sleepTimeout = Screen::kSystemSetting;
  int width = 1920;
  int height = 1080;
  bool fullScreen = false;
  int refreshRate = 60;
  bool cursorVisible = true;
  uint64_t nextPauseId = 1;
  std::map<uint64_t, Application::PauseHandler> pauseHandlers;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void Haptics::Impact(HapticStrength strength) { S().haptics.push_back(strength); }
std::vector<HapticStrength> Haptics::Played() { return S().haptics; }
void Haptics::Reset() { S().haptics.clear(); }

int Screen::SleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }
int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
bool Screen::FullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { S().fullScreen = fullScreen; }
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
  S().width = width;
  S().height = height;
  S().fullScreen = fullScreen;
  S().refreshRate = refreshRate;
}
int Screen::RefreshRate() { return S().refreshRate; }
void Screen::Reset() {
  auto& s = S();
  s.sleepTimeout = kSystemSetting;
  s.width = 1920;
  s.height = 1080;
  s.fullScreen = false;
  s.refreshRate = 60;
}

bool Cursor::Visible() { return S().cursorVisible; }
void Cursor::SetVisible(bool visible) { S().cursorVisible = visible; }
void Cursor::Reset() { S().cursorVisible = true; }

uint64_t Application::AddPauseHandler(PauseHandler handler) {
  uint64_t id = S().nextPauseId++;
  S().pauseHandlers.emplace(id, std::move(handler));
  return id;
}
void Application::RemovePauseHandler(uint64_t id) { S().pauseHandlers.erase(id); }
void Application::NotifyPause(bool paused) {
  // A handler may remove itself or others while running.
  std::vector<uint64_t> ids;
  for (const auto& [id, handler] : S().pauseHandlers) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = S().pauseHandlers.find(id);
    if (it == S().pauseHandlers.end()) continue;
    auto handler = it->second;
    handler(paused);
  }
}
void Application::Reset() { S().pauseHandlers.clear(); }

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "Haptics", [] { ::engine::platform::Haptics::Reset(); });
[[maybe_unused]] const bool kReset1 = base::RegisterReset(base::Layer::EnginePlatform, "platform::Screen", [] { ::engine::platform::Screen::Reset(); });
[[maybe_unused]] const bool kReset2 = base::RegisterReset(base::Layer::EnginePlatform, "Application", [] { ::engine::platform::Application::Reset(); });
}  // namespace
