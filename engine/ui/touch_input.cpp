/*
 * Keeps one shared record of the touches and of pressure support, which the setters replace and
 * the getters read. The registered reset swaps in a fresh State, so nothing carries over between
 * tests.
 */
#include "engine/ui/touch_input.h"
#include "base/reset_registry.h"

namespace engine::ui {
namespace {

struct State {
  std::vector<Touch> touches;
  bool pressureSupported = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

int TouchInput::TouchCount() { return static_cast<int>(S().touches.size()); }
Touch TouchInput::GetTouch(int index) {
  // A bad index gives a default Touch, which looks like finger 0 just beginning, so callers need
  // to check TouchCount first.
  if (index < 0 || index >= TouchCount()) return {};
  return S().touches[static_cast<size_t>(index)];
}
bool TouchInput::TouchPressureSupported() { return S().pressureSupported; }
void TouchInput::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }
void TouchInput::SetTouchPressureSupported(bool supported) { S().pressureSupported = supported; }
void TouchInput::Reset() { S() = State(); }

}  // namespace engine::ui

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "TouchInput", [] { ::engine::ui::TouchInput::Reset(); });
}  // namespace
