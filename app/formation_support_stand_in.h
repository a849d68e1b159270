// The formation screen's stand-in: it takes the stage and play mode the home screen sends and
// opens the battle with the player's active deck, as the formation screen ends a sortie.
#pragma once

#include "engine/task/task.h"
#include "framework/scene_behaviour.h"
#include "framework/scene_data.h"

namespace kavro::app {

class FormationSupportStandIn : public core::SceneBehaviour {
 public:
  static constexpr const char* kSceneName = "FormationSupport";

  engine::Task<void> LoadAsync(core::SceneState& state) override;
  static void Register();

 private:
  engine::Task<void> Sortie(int32_t stage, core::SceneValuePtr type);
};

}  // namespace kavro::app
