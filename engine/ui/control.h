// What the layout audit asks of a control a player can press: whether a press on it can act
// now, and whether it does something when it does.
#pragma once

namespace engine::ui {

class IControl {
 public:
  virtual ~IControl() = default;
  // True while a press on it is taken (its own interactable state; activity is checked apart).
  virtual bool AcceptsPress() const = 0;
  // True when a press acts: a layout's call, a run-time action or a behaviour of its own. A
  // feedback listener (its sound) is no action.
  virtual bool HasAction() const = 0;
  // True when a listener added at run time while a layout was built is on it: the layout's
  // copies of the control lack it, as only a persistent call is copied.
  virtual bool HasLayoutBuiltListener() const { return false; }
  // True while it shows itself disabled: a press is refused, or taken only to sound the refusal.
  virtual bool ShowsDisabled() const { return !AcceptsPress(); }
};

}  // namespace engine::ui
