// The two buttons of the dialog that stops a sortie while the player holds too many units:
// to the dismissal screen or the dismantling screen, with the deck members kept out of reach.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace kavro::scenes::home::home::donotsortiedialog {

class DismissOrDismantleChangeScene : public engine::CloneableComponent<DismissOrDismantleChangeScene> {
 public:
  static constexpr int kCount = 100;

  engine::Task<void> ChangeDismissScene();
  engine::Task<void> ChangeDismantleScene();

 private:
  bool _actionLocked = false;
};

}  // namespace kavro::scenes::home::home::donotsortiedialog
