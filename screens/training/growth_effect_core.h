// What the admiral and battleark growth effect screens share: the grade read from the opener's
// data, the result texts and colour, the mutes of the grade tracks, the gauge from the old to
// the new experience, the sounds the effect timeline calls, the reveal and the back step.
#pragma once

#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/timeline/director.h"
#include "framework/scene_data.h"
#include "kavro/types/types.msg.h"
#include "shell/screen_skeleton.h"
#include "screens/shipyard/progress_bar_animation_changer.h"

namespace kavro::scenes::training {

class GrowthEffectCore : public ScreenSkeleton {
 public:
  using Grade = api::types::StrengtheProbabilityType;
  using Changer = shipyard::buildupeffect::ProgressBarAnimationChanger;

  // --- layout
  engine::Ref<engine::timeline::Director> BuildUpFrame;
  engine::Ref<engine::Node> SpecSelectBg;
  engine::Ref<Changer> ProgressBarAnimationChanger;
  engine::Ref<engine::Node> Spec;

  std::optional<std::string> GetResultTypeName() const;
  std::optional<std::string> GetResultTypeEnglishName() const;
  engine::Color GetResultColor() const;
  Grade Result() const { return _result; }
  bool IsLevelUp() const { return _isLevelUp; }
  const std::string& Mode() const { return _mode; }
  // The effect timeline has reached the reveal.
  bool Revealed() const { return _revealed; }

  // --- called by the effect timelines
  void StartBuildUpEffect();
  void PlayCircleGageSe();
  void PlayCircleGageCompleteSe();
  void PlayLevelUpSe();
  void PlaySe(std::string seType);
  void EndBuildUpEffect();

  engine::timeline::Director* PlayableDirector();
  void Start() override;
  void Update() override;
  engine::Task<void> ReleaseAsync() override;

 protected:
  // How one screen differs: the mode of its power-up, whether "Skill" has texts, whether the
  // grade is read in every mode (else only in the power-up and evolution modes, Normal in the
  // others) and whether the frame timeline is told the grade.
  struct Rules {
    std::string powerUpMode;
    bool skillTexts = true;
    bool resultInEveryMode = false;
    bool setsResultType = true;
  };
  // The experience of the unit before and after the action; no unit leaves the gauge alone.
  struct Experience {
    int32_t min = 0, max = 0, current = 0, after = 0;
  };

  explicit GrowthEffectCore(Rules rules);

  // Mode, grade, Spec and gauge; `experience` is empty without an old record.
  void LoadEffect(const core::SceneData* data, std::optional<Experience> experience);
  void Reveal() { _revealed = true; }

 private:
  Rules _rules;
  std::string _mode;
  Grade _result = Grade::Normal;
  bool _isLevelUp = false;
  bool _revealed = false;
  engine::Ref<engine::timeline::Director> _playableDirector;

 public:
  using RefFields = engine::RefFields<&GrowthEffectCore::BuildUpFrame, &GrowthEffectCore::SpecSelectBg,
                                      &GrowthEffectCore::ProgressBarAnimationChanger, &GrowthEffectCore::Spec,
                                      &GrowthEffectCore::_playableDirector>;
};

}  // namespace kavro::scenes::training
