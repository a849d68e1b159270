/*
 * Turns pages by changing an index and then switching every listed node to match it.
 */
#include "shell/home/small_widgets.h"

namespace kavro::scenes::home::home::popup::graphic::weeklyquest {

void SwapActiveGameObject::SetGameObjectActive() {
  for (int i = 0; i < static_cast<int>(List.size()); ++i)
    if (List[i]) List[i]->SetActive(i == Index);
}

void SwapActiveGameObject::ChangeImage() {
  ++Index;
  if (Index >= static_cast<int>(List.size())) Index = 0;
  SetGameObjectActive();
}

void SwapActiveGameObject::ChangeImage(int index) {
  // Stored as given: an index outside the list hides every page, and the next ChangeImage() from
  // past the end starts at 0.
  Index = index;
  SetGameObjectActive();
}

}  // namespace kavro::scenes::home::home::popup::graphic::weeklyquest

namespace kavro::scenes::home::battlesituation {

}  // namespace kavro::scenes::home::battlesituation
