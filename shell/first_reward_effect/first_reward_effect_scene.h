// The screen "FirstRewardEffect": after a stage's first clear it shows the rewards one at a
// time, each with a particle burst and a coloured band: the premium currency first, then, after
// the last stage of a section or sub-section, the stage's first-clear list. Each tap moves on;
// after the last reward the screen fades out and goes home. Its timeline starts with the screen
// and calls StartRewardEffect, Pause and the two sound operations by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/particle_system.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg_fwd.h"

namespace engine::timeline {
class Director;
}

namespace kavro::scenes::first_reward_effect {

class FirstRewardEffectScene : public core::SceneBehaviour {
 public:
  using RewardPtr = std::shared_ptr<api::types::Reward>;
  using BattleStatusPtr = std::shared_ptr<api::types::user::BattleStatus>;

  static constexpr const char* kSceneName = "FirstRewardEffect";
  // The looks of the screen.
  static constexpr int32_t kSubSection = 1;
  static constexpr int32_t kSection = 2;
  static constexpr int32_t kChapter = 3;

  // --- layout
  engine::Ref<engine::ui::ParticleSystem> Explode;
  engine::Ref<engine::ui::ParticleSystem> ChapterIdle;
  engine::Ref<engine::ui::ParticleSystem> SectionIdle;
  engine::Ref<engine::ui::ParticleSystem> ExplodeLight;
  engine::Color ChapterRewardColor{1, 1, 1, 1};
  engine::Color SectionRewardColor{1, 1, 1, 1};
  engine::Color SubSectionRewardColor{1, 1, 1, 1};
  engine::Color ChapterRewardLightColor{1, 1, 1, 1};
  engine::Color SectionRewardLightColor{1, 1, 1, 1};
  engine::Color SubSectionRewardLightColor{1, 1, 1, 1};
  engine::media::SpritePtr ChapterRewardBandImage;
  engine::media::SpritePtr SectionRewardBandImage;
  engine::media::SpritePtr SubSectionRewardBandImage;
  engine::Ref<engine::ui::Image> RewardBandImage;

  // -1: the premium currency reward; 0 onward: the stage's first-clear rewards.
  int32_t Index = 0;
  int32_t RewardType = kChapter;

  // --- read by the layout
  bool IsChapterOrSection() const { return RewardType > kSubSection; }
  bool IsChapter() const { return RewardType == kChapter; }
  bool IsSection() const { return RewardType == kSection; }
  bool IsSubSection() const { return RewardType == kSubSection; }
  engine::Color RewardTypeColor() const;
  engine::Color RewardTypeLightColor() const;
  engine::Color RewardBandTextColor() const;
  engine::Color RewardBandTextDropShadowColor() const;
  // The reward at Index: a new object on every read.
  RewardPtr CurrentFirstReward() const;

  const BattleStatusPtr& BattleStatus() const { return _battleStatus; }
  int32_t NextStageId() const { return _nextStageId; }
  int32_t FirstRewardCount() const { return _firstRewardCount; }

  // --- lifecycle
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  void Start() override;
  void OnDestroy() override;

  // --- called by the timeline and the animations
  void StartRewardEffect();
  // Stops the timeline.
  void Pause();
  void PlayGetRewardsShowSe();
  void PlayItemShowSe();

  // The full-screen button: the next reward, or after the last one the way home.
  void OnTapScreenButton();

  engine::media::Animator* Animator();
  engine::timeline::Director* PlayableDirector();

  static void RegisterReflection();

 private:
  engine::Task<void> TapAsync();
  void PlaySe(const char* subSection, const char* section, const char* chapter);
  void RegisterCurrentFirstReward() const;

  engine::Ref<engine::media::Animator> _animator;
  engine::Ref<engine::timeline::Director> _playableDirector;
  BattleStatusPtr _battleStatus;
  int32_t _nextStageId = 0;
  int32_t _firstRewardCount = 0;
};

// Turns its own rectangle about its z axis by Speed degrees a second of game time.
class CircleRotator : public engine::CloneableComponent<CircleRotator> {
 public:
  float Speed = 0;

  void Update() override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;

 public:
  using RefFields = engine::RefFields<&CircleRotator::_rectTransform>;
};

}  // namespace kavro::scenes::first_reward_effect
