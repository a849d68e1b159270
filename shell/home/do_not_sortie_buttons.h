// The two buttons of the dialog that stops a sortie while the player holds too many units:
// to the dismissal screen or the dismantling screen, with the deck members kept out of reach.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/action_gate.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/scene_data.h"

namespace kavro::scenes::home::home::donotsortiedialog {

class DismissOrDismantleChangeScene : public engine::CloneableComponent<DismissOrDismantleChangeScene> {
 public:
  static constexpr int kCount = 100;

  engine::Task<void> ChangeDismissScene();
  engine::Task<void> ChangeDismantleScene();

  // The parameters of the two screens: the support unit and every deck's members out of reach,
  // locked units too (and the favourite admiral).
  static std::shared_ptr<core::SceneData> DismissData();
  static std::shared_ptr<core::SceneData> DismantleData();

 private:
  core::ActionGate _gate;
};

}  // namespace kavro::scenes::home::home::donotsortiedialog
