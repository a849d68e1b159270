// A set of toggles of which at most one is on: a toggle of the group that turns on turns the
// others off. Unless the group allows switching off, a tap on the toggle that is on keeps it
// on, so a pair of toggles acts as one switch whichever side is tapped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public CloneableComponent<ToggleGroup> {
 public:
  ToggleGroup() = default;
  // A copy starts with no members: its toggles join it when they are enabled.
  ToggleGroup(const ToggleGroup& other) : CloneableComponent(other), allowSwitchOff(other.allowSwitchOff) {}

  bool allowSwitchOff = false;

  // The enabled toggles that name this group, in the order they joined.
  std::vector<Toggle*> Toggles() const;
  // The first member that is on, or null.
  Toggle* ActiveToggle() const;
  bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
  // Turns every member other than `toggle` off.
  void NotifyToggleOn(const Toggle* toggle);

 private:
  friend class Toggle;
  void Join(Toggle* toggle);
  void Leave(const Toggle* toggle);

  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine::ui
