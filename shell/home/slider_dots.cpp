#include "shell/home/slider_dots.h"

#include "engine/ui/controls.h"

namespace kavro::scenes::home::controls::banner {

void SliderDots::Initialize(int count, int selectedIndex) {
  // The old dots leave at once (so that the new ones are the only children) and are destroyed.
  for (engine::Node* old : GetNode()->Children()) {
    old->SetParent(nullptr);
    engine::Object::Destroy(old);
  }
  if (SliderDotPrefab)
    for (int i = 0; i < count; ++i) {
      engine::Node* dot = engine::Node::Instantiate(*SliderDotPrefab, GetNode());
      dot->SetActive(true);
    }
  ChangeSelected(selectedIndex);
}

void SliderDots::ChangeSelected(int selectedIndex) {
  int i = 0;
  for (engine::Node* child : GetNode()->Children())
    for (auto* button : child->GetComponentsInChildren<engine::ui::Button>(true)) button->interactable = (i++ != selectedIndex);
}

}  // namespace kavro::scenes::home::controls::banner
