/*
 * Plays the wipe between the two sides by setting an animator trigger and waiting for "Idle". The
 * animation calls OnChange partway, which runs OnChangeAction, so the change of side depends on
 * the animation and on the reflection entry that makes the method callable by name. Without an
 * animator, Transition ends at once and no trigger is set.
 */
#include "scenes/battle/battle_transition.h"

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/graphic.h"
#include "framework/mono_behaviour_extensions.h"
#include "ui/effects/transitions.h"

namespace kavro::scenes::battle::transition {

const char* BattleTransition::Trigger(TransitionType type, bool isPlayer) {
  switch (type) {
    case TransitionType::Wind:
      return isPlayer ? "ToPlayerWind" : "ToEnemyWind";
    case TransitionType::Hide:
      return isPlayer ? "ToPlayerHide" : "ToEnemyHide";
    default:
      return isPlayer ? "ToPlayer" : "ToEnemy";
  }
}

engine::media::Animator* BattleTransition::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator;
}

engine::Task<void> BattleTransition::Transition(bool isPlayer, TransitionType type) {
  const bool snapshot = type != TransitionType::Wind && type != TransitionType::Hide;
  // Taken before the trigger, so the image holds the picture as it was before the wipe starts.
  if (snapshot && CameraCapture && PrevImage) PrevImage->texture = CameraCapture->Capture();
  auto* animator = Animator();
  if (!animator) co_return;
  animator->SetTrigger(Trigger(type, isPlayer));
  co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0);
}

void BattleTransition::OnChange() {
  if (OnChangeAction) OnChangeAction();
}

void BattleTransition::OnDestroy() {
  _animator = nullptr;
  if (PrevImage) PrevImage->texture = nullptr;
}

void BattleTransition::RegisterReflection() {
  namespace r = engine::reflect;
  engine::timeline::RegisterSceneTypes();
  // A type already registered under this name is left as it is, so repeated calls do not register
  // it twice.
  if (r::FindType("BattleTransition")) return;
  r::Register<BattleTransition>("BattleTransition").Base<engine::Component>().Method("OnChange", &BattleTransition::OnChange);
}

}  // namespace kavro::scenes::battle::transition
