/*
 * Ties each training room scene name to the function that builds its layout, so that opening a
 * scene by name builds its nodes at that moment. A new screen needs a row here and a builder that
 * takes no arguments.
 */
#include "screens/training/training_layouts.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "screens/training/armament_scene.h"
#include "screens/training/awaken_scene.h"
#include "screens/training/badge_power_up_scene.h"
#include "screens/training/dismiss_scene.h"
#include "screens/training/evolution_scene.h"
#include "screens/training/power_up_effect_scene.h"
#include "screens/training/power_up_scene.h"
#include "screens/training/skill_scene.h"
#include "screens/training/training_room_top_scene.h"

namespace kavro::scenes::training {

void RegisterTrainingScenes() {
  const std::pair<const char*, std::function<engine::Node*()>> scenes[] = {
      {trainingroom::top::TrainingRoomTopScene::kSceneName, BuildTrainingRoomTop},
      {trainingroom::powerup::PowerUpScene::kSceneName, BuildPowerUp},
      {trainingroom::powerupeffect::PowerUpEffectScene::kSceneName, BuildPowerUpEffect},
      {trainingroom::evolution::EvolutionScene::kSceneName, BuildEvolution},
      {trainingroom::skill::SkillScene::kSceneName, BuildSkill},
      {trainingroom::armament::ArmamentScene::kSceneName, BuildArmament},
      {trainingroom::awaken::AwakenScene::kSceneName, BuildAwaken},
      {trainingroom::badgepowerup::BadgePowerUpScene::kSceneName, BuildBadgePowerUp},
      {trainingroom::dismiss::DismissScene::kSceneName, BuildDismiss},
  };
  // The init capture copies the builder into the stored callback, which is needed because the
  // table is local and gone once this function returns. The root each builder returns is dropped,
  // as it already belongs to the scene being built.
  for (const auto& [name, build] : scenes)
    engine::SceneManager::RegisterScene(name, [build = build](engine::Scene&) { build(); });
}

}  // namespace kavro::scenes::training
