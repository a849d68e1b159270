/*
 * Steps through onClick at the press itself, then starts a coroutine that repeats the step while a
 * touch remains. The cancellation source in _holding marks a running hold: a new press, a release
 * without touches or the button's destruction cancels it, and the coroutine clears it when it ends
 * by itself.
 */
#include "screens/gacha_shop/fluctuation_button.h"

#include <chrono>

#include "engine/task/when_all.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "framework/input_ex.h"
#include "framework/sound_manager.h"

namespace kavro::scenes::shop::shop {

namespace {

bool NoTouch() { return game::InputEx::touches().empty(); }

}  // namespace

void FluctuationButton::Awake() {
  onClick.AddFeedbackListener([] { engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE002.wav")); });
}

void FluctuationButton::OnDestroy() { StopHold(); }

void FluctuationButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsActiveAndEnabled()) return;
  if (!IsInteractable()) {
    engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE008.wav"));
    return;
  }
  onClick.Invoke();
  StopHold();
  // Set before Hold starts, because without a touch Hold reaches its final reset without
  // suspending once.
  _holding = std::make_shared<engine::CancellationTokenSource>();
  engine::Forget(Hold(_holding->Token()));
}

void FluctuationButton::OnPointerUp(engine::ui::PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  if (IsInteractable() && _holding && NoTouch()) StopHold();
}

void FluctuationButton::StopHold() {
  if (!_holding) return;
  _holding->Cancel();
  _holding.reset();
}

engine::Task<void> FluctuationButton::Hold(engine::CancellationToken token) {
  const float start = engine::Time::time();
  try {
    while (engine::Time::time() - start < kHoldDelay) {
      if (NoTouch()) break;
      co_await engine::NextFrame(token);
    }
    if (engine::Time::time() - start >= kHoldDelay) {
      while (!NoTouch()) {
        // A listener may disable the button at a bound. The loop then skips steps but keeps
        // watching for the touch to end.
        if (IsInteractable()) onClick.Invoke();
        co_await engine::Delay(std::chrono::milliseconds(kRepeatIntervalMs), token);
      }
    }
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // After a cancel, _holding may already belong to a newer press, which this must not clear.
  if (!token.IsCancellationRequested()) _holding.reset();
}

FluctuationButton::FluctuationButton() = default;
FluctuationButton::FluctuationButton(const FluctuationButton& other) : CloneableComponent(other) {}
FluctuationButton::~FluctuationButton() = default;

}  // namespace kavro::scenes::shop::shop
