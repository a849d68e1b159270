/*
 * Makes a set of toggles exclusive by listening to its members' value changes. Wire routes a
 * member's change to Changed, which turns the others off and ends in Sync, where tapping is
 * allowed or refused. Turning another member off comes back into Changed with false, which just
 * syncs, so the recursion stops there. The ids kept in _wired let OnDisable take off the group's
 * own listeners and leave others in place.
 */
#include "engine/ui/toggle_group.h"

#include "engine/core/while_alive.h"

namespace engine::ui {

void ToggleGroup::Add(Toggle* toggle) {
  if (!toggle) return;
  for (const Ref<Toggle>& t : toggles) {
    if (t.Get() == toggle) return;
  }
  toggles.emplace_back(toggle);
  if (IsActiveAndEnabled()) {
    Wire(toggle);
    // A member that joins while on wins over the one that was on before.
    if (toggle->IsOn()) Changed(toggle, true);
    Sync();
  }
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (const Ref<Toggle>& t : toggles) {
    if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) return toggle;
  }
  return nullptr;
}

void ToggleGroup::OnEnable() {
  for (const Ref<Toggle>& t : toggles) {
    if (Toggle* toggle = t.Get()) Wire(toggle);
  }
  Sync();
}

void ToggleGroup::OnDisable() {
  for (const Wiring& w : _wired) {
    if (Toggle* toggle = w.toggle.Get()) toggle->onValueChanged.RemoveListener(w.listener);
  }
  _wired.clear();
}

void ToggleGroup::Wire(Toggle* toggle) {
  Ref<Toggle> member(toggle);
  const int id = toggle->onValueChanged.AddListener(
      WhileAlive(this, [member](ToggleGroup* group, bool on) { group->Changed(member.Get(), on); }));
  _wired.push_back({member, id});
}

void ToggleGroup::Changed(Toggle* toggle, bool on) {
  if (on) {
    // Each change may run listeners that change the group: work on a snapshot.
    std::vector<Ref<Toggle>> others = toggles;
    for (const Ref<Toggle>& t : others) {
      if (Toggle* other = t.Get(); other && other != toggle) other->SetIsOn(false);
    }
  }
  Sync();
}

void ToggleGroup::Sync() {
  for (const Ref<Toggle>& t : toggles) {
    if (Toggle* toggle = t.Get()) toggle->interactable = allowSwitchOff || !toggle->IsOn();
  }
}

}  // namespace engine::ui
