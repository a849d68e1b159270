#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/controls.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : _toggles) {
    if (Toggle* toggle = t.Get()) out.push_back(toggle);
  }
  return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : Toggles()) {
    if (t->IsOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(const Toggle* toggle) {
  // Each change may run listeners that change the group: work on a snapshot.
  for (Toggle* t : Toggles()) {
    if (t != toggle) t->SetIsOn(false);
  }
}

void ToggleGroup::Join(Toggle* toggle) {
  std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(_toggles.begin(), _toggles.end(), Ref<Toggle>(toggle)) == _toggles.end()) _toggles.emplace_back(toggle);
}

void ToggleGroup::Leave(const Toggle* toggle) {
  std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

}  // namespace engine::ui
