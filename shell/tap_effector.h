// The shell's tap effect switch, and the component that turns it off while its object is
// dragged.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"

namespace kavro::scenes::game {

class TapEffector : public engine::CloneableComponent<TapEffector> {
 public:
  void Enable() { _enable = true; }
  void Disable() { _enable = false; }
  bool IsEnabled() const { return _enable; }

  // The shell's effector: on the shell behaviour's object or below it; null without a shell.
  static TapEffector* OfShell();

 private:
  bool _enable = true;
};

class DisableTapEffectOnDragging : public engine::CloneableComponent<DisableTapEffectOnDragging>,
                                   public engine::ui::IBeginDragHandler,
                                   public engine::ui::IEndDragHandler {
 public:
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;
};

}  // namespace kavro::scenes::game
