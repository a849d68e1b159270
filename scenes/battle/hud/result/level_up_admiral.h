// One level-up announcement: the standing picture and the block of before/after lines that
// fits their number. It opens ("Show") and closes ("Hide") one step at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/task/routines.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/result/level_up_data.h"
#include "scenes/battle/hud/result/level_up_detail.h"

namespace kavro::scenes::battle::ui::battleresult::script::levelup {

class LevelUpAdmiral : public engine::CloneableComponent<LevelUpAdmiral> {
 public:
  // Not shown yet, shown or showing, closing or closed, passed.
  enum class State : int32_t { None = 0, Show = 1, Hide = 2, Idle = 3 };

  State CurrentState = State::None;
  engine::Ref<engine::media::Animator> Animator;
  engine::Ref<engine::ui::Image> StandingImage;
  // Block i holds i + 1 lines.
  std::vector<engine::Ref<LevelUpDetail>> LevelUpDetails;
  // A step in Hide has run its closing action.
  bool IsFire = false;

  engine::Task<void> Initialized(std::shared_ptr<const LevelUpData> levelUpData);
  // One step; the closing action is `lastAction` when given, else `act`.
  engine::Task<void> OnNext(std::function<void()> act, std::function<void()> lastAction);
  // Plays the state from `startTime` and waits, at the end of every frame, for its end.
  engine::Task<void> StartAnimation(std::string animationName, float startTime);
  bool CheckAnimationEnd(const std::string& animationName) const;
  // Jumps to the end of the state named like CurrentState and waits for it.
  engine::Task<void> ForcedEndAnimation();

  // Its waits end without resuming when it stops being active.
  void OnDisable() override { _routines.StopAll(); }
  void OnDestroy() override;

 private:
  engine::Routines _routines;
  engine::media::SpritePtr _standing;

 public:
  using RefFields = engine::RefFields<&LevelUpAdmiral::Animator, &LevelUpAdmiral::StandingImage,
                                      &LevelUpAdmiral::LevelUpDetails>;
};

const char* StateName(LevelUpAdmiral::State state);

}  // namespace kavro::scenes::battle::ui::battleresult::script::levelup
