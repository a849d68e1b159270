// Raises its event once a pointer has been held down on its object for `Time` seconds.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/event_system.h"

namespace core::control {

class LongTap : public engine::CloneableComponent<LongTap>,
                public engine::ui::IPointerDownHandler,
                public engine::ui::IPointerUpHandler {
 public:
  LongTap() = default;
  LongTap(const LongTap& other) : CloneableComponent(other), Time(other.Time), Event(other.Event) {}

  float Time = 1;
  std::function<void()> Event;

  // A second press while a timer runs starts another one; the first still fires.
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerDown(engine::ui::PointerEventData&) override { OnPointerDown(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { OnPointerUp(); }
  void OnDestroy() override;

 private:
  engine::Task<void> Pressing(engine::CancellationToken token);

  std::shared_ptr<engine::CancellationTokenSource> _pressingRoutine;
};

}  // namespace core::control
