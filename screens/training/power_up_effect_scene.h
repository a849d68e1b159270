// The growth effect screen: plays the outcome of an admiral's growth action (texts, colour,
// grade tracks, gauge and sounds) under its effect timeline, then goes back.
#pragma once

#include "screens/training/growth_effect_core.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::powerupeffect {

class PowerUpEffectScene : public training::GrowthEffectCore {
 public:
  static constexpr const char* kSceneName = "PowerUpEffect";
  static constexpr const char* kTypeName = "Kavro.Scenes.TrainingRoom.PowerUpEffect.PowerUpEffectScene";

  PowerUpEffectScene();

  training::UserAdmiralPtr PrevAdmiral;
  training::UserAdmiralPtr NewAdmiral;

  // The outcome once revealed (the old record while there is no new one), else the old record.
  training::UserAdmiralPtr CurrentAdmiral() const { return Revealed() && NewAdmiral ? NewAdmiral : PrevAdmiral; }
  Grade PowerUpResult() const { return Result(); }

  // --- called by the effect timeline: the reveal
  void AdmiralPowerUp() { Reveal(); }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;
};

}  // namespace kavro::scenes::trainingroom::powerupeffect
