// The plus and minus button of the count selectors: it steps once when pressed and, while a
// finger stays on the screen, again and again after a pause. A release never steps.
#pragma once

#include <memory>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"

namespace kavro::scenes::shop::shop {

class FluctuationButton : public engine::CloneableComponent<FluctuationButton, engine::ui::Button> {
 public:
  // The hold: the first repeat after this many seconds, then one every kRepeatInterval.
  static constexpr float kHoldDelay = 0.9f;
  static constexpr int kRepeatIntervalMs = 50;

  FluctuationButton();
  FluctuationButton(const FluctuationButton& other);
  ~FluctuationButton() override;

  void Awake() override;
  void OnDestroy() override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData&) override {}
  void OnSubmit(engine::ui::BaseEventData&) override {}

  bool IsHolding() const { return _holding != nullptr; }

 private:
  engine::Task<void> Hold(engine::CancellationToken token);
  void StopHold();

  std::shared_ptr<engine::CancellationTokenSource> _holding;
};

}  // namespace kavro::scenes::shop::shop
