// A set of toggles of which at most one is on: a member that turns on turns the others off.
// Unless the group allows switching off, the member that is on takes no taps (it is made not
// interactable while on), so a pair of toggles acts as one switch whichever side is tapped.
// The group wires itself to its members while enabled; its member list is copied with it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/controls.h"

namespace engine::ui {

class ToggleGroup : public CloneableComponent<ToggleGroup> {
 public:
  ToggleGroup() = default;
  // A copy starts unwired: it wires itself to its own members when enabled.
  ToggleGroup(const ToggleGroup& other)
      : CloneableComponent(other), allowSwitchOff(other.allowSwitchOff), toggles(other.toggles) {}

  bool allowSwitchOff = false;
  std::vector<Ref<Toggle>> toggles;

  // Adds a member; wired at once when the group is enabled.
  void Add(Toggle* toggle);
  // The first member that is on, or null.
  Toggle* ActiveToggle() const;
  bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  using RefFields = engine::RefFields<&ToggleGroup::toggles>;

 private:
  void Wire(Toggle* toggle);
  void Changed(Toggle* toggle, bool on);
  // Makes the member that is on refuse taps, unless switching off is allowed.
  void Sync();

  struct Wiring {
    Ref<Toggle> toggle;
    int listener = 0;
  };
  std::vector<Wiring> _wired;
};

}  // namespace engine::ui
