// The story's full-screen input surface: a stream of clicks for waiting commands, the side
// effects of a tap, and skipping while the player holds the story (with a speed that follows the
// touch pressure where the device reports it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "framework/observable.h"

namespace adv::manager {

class IWindowManager;

class ClickObserver : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IPointerClickHandler {
 public:
  static constexpr float kHoldSeconds = 0.5f;

  // Set in the scene; its current message controller gates clicks.
  IWindowManager* windowManager = nullptr;
  // The subscription of the command waiting for a click.
  core::Disposable Clickevent;
  bool canClick = true;

  core::Observable<int64_t> Observe();
  core::Observable<int64_t> Observe(int n);
  void Clear();
  void KillTouchEvent();
  bool hasClickEvent() const;
  void EnableClick() { canClick = true; }
  void DisableClick() { canClick = false; }
  void OnClick(bool skipCancel, bool cancelAutoMode);

  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();
  void OnPointerDown(engine::ui::PointerEventData&) override { OnPointerDown(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { OnPointerUp(); }
  void OnPointerClick(engine::ui::PointerEventData&) override { OnPointerClick(); }

  void Update() override;
  void OnDestroy() override;

  bool HoldSkip() const { return _holdSkip; }

 private:
  struct Stream {
    std::vector<std::pair<uint64_t, std::function<void(const int64_t&)>>> observers;
    uint64_t nextId = 1;
  };
  void Emit();
  void EndHold();
  void SpeedUpdate();

  std::shared_ptr<Stream> _clicked = std::make_shared<Stream>();
  // The hold timer runs while the pointer is down and the press is not a hold yet.
  bool _timerPending = false;
  float _pressedAt = 0;
  bool _touchEvent = false;  // a hold-to-skip runs
  bool _pointerDown = false;
  bool _holdSkip = false;
};

}  // namespace adv::manager
