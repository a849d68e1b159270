// The growth effect screen: plays the outcome of an admiral's growth action (texts, colour,
// grade tracks, gauge and sounds) under its effect timeline, then goes back.
#pragma once

#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/timeline/director.h"
#include "screens/screen_skeleton.h"
#include "screens/training/progress_bar_animation_changer.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::powerupeffect {

class PowerUpEffectScene : public ScreenSkeleton {
 public:
  using Grade = api::types::StrengtheProbabilityType;
  using Changer = shipyard::buildupeffect::ProgressBarAnimationChanger;

  static constexpr const char* kSceneName = "PowerUpEffect";

  PowerUpEffectScene();

  training::UserAdmiralPtr PrevAdmiral;
  training::UserAdmiralPtr NewAdmiral;

  // --- layout
  engine::Ref<engine::timeline::Director> BuildUpFrame;
  engine::Ref<engine::Node> SpecSelectBg;
  engine::Ref<Changer> ProgressBarAnimationChanger;
  engine::Ref<engine::Node> Spec;

  // The outcome once revealed (the old record while there is no new one), else the old record.
  training::UserAdmiralPtr CurrentAdmiral() const { return _endPowerUp && NewAdmiral ? NewAdmiral : PrevAdmiral; }
  std::optional<std::string> GetResultTypeName() const;
  std::optional<std::string> GetResultTypeEnglishName() const;
  engine::Color GetResultColor() const;
  Grade PowerUpResult() const { return _powerUpResult; }
  bool IsLevelUp() const { return _isLevelUp; }

  // --- called by the effect timelines
  void StartBuildUpEffect();
  void PlayCircleGageSe();
  void PlayCircleGageCompleteSe();
  void PlayLevelUpSe();
  void PlaySe(std::string seType);
  void AdmiralPowerUp();
  void EndBuildUpEffect();

  engine::timeline::Director* PlayableDirector();
  void Start() override;
  void Update() override;
  engine::Task<void> ReleaseAsync() override;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  std::string _mode;
  Grade _powerUpResult = Grade::Normal;
  bool _isLevelUp = false;
  bool _endPowerUp = false;
  engine::Ref<engine::timeline::Director> _playableDirector;

 public:
  using RefFields = engine::RefFields<&PowerUpEffectScene::BuildUpFrame, &PowerUpEffectScene::SpecSelectBg,
                                      &PowerUpEffectScene::ProgressBarAnimationChanger, &PowerUpEffectScene::Spec,
                                      &PowerUpEffectScene::_playableDirector>;
};

}  // namespace kavro::scenes::trainingroom::powerupeffect
