/*
 * Records the state of the strategy panel and distance gauge and mirrors it to their animators
 * where these exist. For the gauge, NextDistance takes the step and MoveDistancePlayableDirector
 * then shows it and resumes the scene.
 */
#include "battle/hud/strategy.h"

#include <string>

#include "battle/scene/battle_scene.h"
#include "binding/data_binding.h"
#include "engine/task/when_all.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::scenes::battle::ui {

engine::Task<void> Strategy::Initialize(FleetController* fleetController) {
  _fleet = fleetController;
  _playerMaxHpHidden = _enemyMaxHpHidden = false;
  return engine::CompletedTask();
}

engine::media::Animator* Strategy::Animator() const { return GetNode()->GetComponent<engine::media::Animator>(); }

void Strategy::ShowCommand(int state) {
  _commandState = state;
  if (auto* animator = Animator()) animator->SetInteger("State", state);
}

void Strategy::ShowUpdate() {
  ++_updates;
  // Six slots per fleet are notified whatever the number of units, which makes 24 paths per
  // update.
  for (const char* fleet : {"Scene.BattleSystem.PlayerFleet.Units.", "Scene.BattleSystem.EnemyFleet.Units."}) {
    for (int n = 0; n < 6; ++n) {
      core::binding::DataBinding::Notify(fleet + std::to_string(n) + ".DisplayEffects");
      core::binding::DataBinding::Notify(fleet + std::to_string(n) + ".IsShowExpandButton");
    }
  }
  if (StrategyAdmiralsController) StrategyAdmiralsController->ShowUpdate();
}

void Strategy::StatusDisplay(bool isStatusDisplay, bool force) {
  // Stored before the animator check, so IsStatusDisplay holds without an animator.
  _statusDisplay = isStatusDisplay;
  auto* animator = Animator();
  if (!animator) return;
  animator->SetBool("IsStatusDisplay", isStatusDisplay);
  // Forcing also plays the state directly from its start, besides setting the boolean.
  if (force) animator->Play(isStatusDisplay ? "OpenStatus" : "CloseStatus", 0, 0);
}

engine::media::Animator* DistanceScript::Animator() const {
  return GetNode()->GetComponent<engine::media::Animator>();
}

void DistanceScript::ShowMeter() {
  _shown = true;
  if (auto* animator = Animator()) animator->SetBool("IsShow", true);
}

void DistanceScript::HideMeter() {
  _shown = false;
  if (auto* animator = Animator()) animator->SetBool("IsShow", false);
}

void DistanceScript::NextDistance() {
  // From 2 the steps give BDistance 2 and index 1, then 1 and 0, then 0 and 0. The initial -1 also
  // becomes 0.
  if (_distance < 1) {
    BDistance = 0;
    _distance = 0;
    return;
  }
  BDistance = _distance;
  _distance -= 1;
}

void DistanceScript::MoveDistancePlayableDirector() {
  // BDistance is read but not cleared, so a second call without NextDistance plays the approach
  // again.
  if (BDistance > 0) {
    ++_approaches;
    engine::Forget(Approach());
    return;
  }
  if (auto* scene = BattleScene::Instance) scene->Resume();
}

engine::Task<void> DistanceScript::Approach() {
  co_await core::MonoBehaviourExtensions::WaitMilliSeconds(this, kApproachMilliSeconds);
  // The scene is looked up after the wait, since it may have changed or gone in the meantime.
  if (auto* scene = BattleScene::Instance) scene->Resume();
}

}  // namespace kavro::scenes::battle::ui
