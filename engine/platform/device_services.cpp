/*
 * Simulates haptics, screen, cursor and application notifications over one process-wide State.
 * Most calls just store or return a field; the pause and focus handlers are the part with
 * behaviour. AddHandler files a handler under a fresh id, and RunHandlers calls those of one kind
 * in id order while allowing them to change the registrations. No lock is taken, so calls from
 * different threads must not overlap.
 */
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
  // One counter serves both handler maps: a pause handler added first gets 1 and a focus handler
  // added next gets 2. It starts at 1, so 0 is never handed out as an id.
  uint64_t nextHandlerId = 1;
  // Ids only grow and the map is sorted by id, so walking it gives the order in which handlers
  // were added.
  std::map<uint64_t, Application::PauseHandler> pauseHandlers;
  std::map<uint64_t, Application::FocusHandler> focusHandlers;
  bool focused = true;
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
// Stores the four values as given, without range checks; the sleep timeout is not touched.
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
  S().width = width;
  S().height = height;
  S().fullScreen = fullScreen;
  S().refreshRate = refreshRate;
}
int Screen::RefreshRate() { return S().refreshRate; }
// The values must match the initialisers in State, or a reset would differ from a fresh start.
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

namespace {

using Handlers = std::map<uint64_t, std::function<void(bool)>>;

uint64_t AddHandler(Handlers& handlers, std::function<void(bool)> handler) {
  uint64_t id = S().nextHandlerId++;
  handlers.emplace(id, std::move(handler));
  return id;
}

void RunHandlers(Handlers& handlers, bool value) {
  // A handler may remove itself or others while running.
  std::vector<uint64_t> ids;
  // The ids are copied first because changing the map during the walk could invalidate the
  // iterator. A handler added during the run waits for the next notification.
  for (const auto& [id, handler] : handlers) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = handlers.find(id);
    // With ids 1, 2 and 3, if handler 1 removes 2, the lookup of 2 fails here and 3 still runs.
    if (it == handlers.end()) continue;
    // Calls a copy, since a handler that removes itself destroys the stored function while it is
    // still executing.
    auto handler = it->second;
    handler(value);
  }
}

}  // namespace

uint64_t Application::AddPauseHandler(PauseHandler handler) { return AddHandler(S().pauseHandlers, std::move(handler)); }
// An unknown id, or one that belongs to a focus handler, matches nothing and is ignored.
void Application::RemovePauseHandler(uint64_t id) { S().pauseHandlers.erase(id); }
uint64_t Application::AddFocusHandler(FocusHandler handler) { return AddHandler(S().focusHandlers, std::move(handler)); }
void Application::RemoveFocusHandler(uint64_t id) { S().focusHandlers.erase(id); }
void Application::NotifyPause(bool paused) { RunHandlers(S().pauseHandlers, paused); }
void Application::NotifyFocus(bool focus) {
  // Set before the handlers run, so one that asks IsFocused sees the new value. Repeating the same
  // value runs them again.
  S().focused = focus;
  RunHandlers(S().focusHandlers, focus);
}
bool Application::IsFocused() { return S().focused; }
// nextHandlerId is kept on purpose of uniqueness: an id from before the reset can never remove a
// handler added after it.
void Application::Reset() {
  S().pauseHandlers.clear();
  S().focusHandlers.clear();
  S().focused = true;
}

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "Haptics", [] { ::engine::platform::Haptics::Reset(); });
[[maybe_unused]] const bool kReset1 = base::RegisterReset(base::Layer::EnginePlatform, "platform::Screen", [] { ::engine::platform::Screen::Reset(); });
[[maybe_unused]] const bool kReset2 = base::RegisterReset(base::Layer::EnginePlatform, "Application", [] { ::engine::platform::Application::Reset(); });
}  // namespace
