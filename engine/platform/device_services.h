// Device services the story reads and drives: haptic impacts, the screen's sleep timeout and
// window size, and the app's pause and focus notifications. In-memory stand-ins that tests read and set.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::platform {

enum class HapticStrength { Light, Medium, Heavy };

class Haptics {
 public:
  static void Impact(HapticStrength strength);
  // Impacts played since the last reset, in order.
  static std::vector<HapticStrength> Played();
  static void Reset();
};

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  static int Width();
  static int Height();
  static bool FullScreen();
  static void SetFullScreen(bool fullScreen);
  // Window size, windowed or not, refresh rate.
  static void SetResolution(int width, int height, bool fullScreen, int refreshRate);
  static int RefreshRate();
  static void Reset();
};

// The platform pointer's visibility.
class Cursor {
 public:
  static bool Visible();
  static void SetVisible(bool visible);
  static void Reset();
};

// The app going to the background (paused true) and coming back (false), and the app
// gaining (focus true) or losing the input focus.
class Application {
 public:
  using PauseHandler = std::function<void(bool paused)>;
  using FocusHandler = std::function<void(bool focus)>;
  // Handlers run in the order added; the id removes one. Ids of both kinds never collide.
  static uint64_t AddPauseHandler(PauseHandler handler);
  static void RemovePauseHandler(uint64_t id);
  static uint64_t AddFocusHandler(FocusHandler handler);
  static void RemoveFocusHandler(uint64_t id);
  // The platform (or a test) reports a pause or a resume, a focus gain or loss.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focus);
  // The last focus reported; true until one is.
  static bool IsFocused();
  static void Reset();
};

}  // namespace engine::platform
