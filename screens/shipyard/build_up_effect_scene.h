// The battleark growth effect screen: the growth effect of the training room over a battleark's
// power-up or evolution, with the grade read in every mode and no grade told to the frame.
#pragma once

#include "screens/training/growth_effect_core.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::shipyard::buildupeffect {

class BuildUpEffectScene : public training::GrowthEffectCore {
 public:
  static constexpr const char* kSceneName = "BuildUpEffect";
  static constexpr const char* kTypeName = "Kavro.Scenes.Shipyard.BuildUpEffect.BuildUpEffectScene";

  BuildUpEffectScene();

  training::UserBattlearkPtr PrevBattleark;
  training::UserBattlearkPtr NewBattleark;

  training::UserBattlearkPtr CurrentBattleark() const {
    return Revealed() && NewBattleark ? NewBattleark : PrevBattleark;
  }

  // --- called by the effect timeline: the reveal
  void BattlearkBuildUp() { Reveal(); }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;
};

}  // namespace kavro::scenes::shipyard::buildupeffect
