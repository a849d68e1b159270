// The effect preview scene "BattleUnitEffect": the battle's sprite effects played one at a time
// on a sprite-effect player of its own (the five fire effects, the five medium hits, the cannon's
// water column and a run of the five fires), and a way back to the title.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"
#include "framework/scene_behaviour.h"

namespace kavro::controls::spriteeffect {
class SpriteEffect;
}

namespace kavro::controls::battleuniteffect {

class BattleUnitEffectScene : public core::SceneBehaviour {
 public:
  static constexpr const char* kSceneName = "BattleUnitEffect";
  // The pause between the fires of FireAll, in scaled milliseconds.
  static constexpr int kFireAllInterval = 280;

  engine::Ref<spriteeffect::SpriteEffect> SpriteEffect;

  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> ReleaseAsync() override;

  // The layout's controls; each starts its work and returns.
  void Prepare();
  void FireA();
  void FireB();
  void FireC();
  void FireD();
  void FireE();
  void HitMediumA();
  void HitMediumB();
  void HitMediumC();
  void HitMediumD();
  void HitMediumE();
  void FireAll();
  void WaterColumn();
  void Title();


 private:
  engine::Task<void> PrepareFires();
  engine::Task<void> Play(std::string effectName, engine::Vector3 position, bool mirrored);
  engine::Task<void> PlayFires();
};

// Registers the scene with its layout: the player with the battle's effect configurations, the
// camera and the controls.
void RegisterBattleUnitEffectScene();

}  // namespace kavro::controls::battleuniteffect
