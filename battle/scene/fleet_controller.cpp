/*
 * Plays one fleet's side of the battle: a view node for each unit, the firing of its shots, and
 * the damage it takes. Attack fills the Attacks list of each view, and the opposing controller's
 * Defence reads those lists through the scene, so the shots must be decided before Defence runs.
 * The flags on the shared shot objects mark how far their animation has come. After a timed wait
 * the coroutines test IsDestroyed before going on, as the component may be gone by then.
 */
#include "battle/scene/fleet_controller.h"

#include <string>

#include "base/scoped_flag.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/damage_popup.h"
#include "binding/data_binding.h"
#include "engine/task/when_all.h"
#include "engine/core/node.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::scenes::battle {

using core::MonoBehaviourExtensions;

engine::media::Animator* UnitController::Animator() { return GetNode()->GetComponent<engine::media::Animator>(); }

// Clearing comes first, so a unit that cannot attack ends with an empty list and Defence does not
// replay its shots from an earlier turn.
void UnitController::CalcAttackInfos() {
  Attacks.clear();
  if (!BattleUnit || !BattleUnit->IsAttackable()) return;
  for (auto& shot : BattleUnit->Attack()) {
    Attacks.push_back(std::make_shared<battle_system::BattleAttackInfo>(std::move(shot)));
  }
}

engine::Task<void> FleetController::Initialize(BattleScene* scene, std::shared_ptr<battle_system::BattleFleet> fleet) {
  // Removes the views of the previous fleet, so a repeated call does not pile up units. A null
  // fleet then leaves the controller with no views.
  Release();
  _scene = scene;
  BattleFleet = std::move(fleet);
  if (BattleFleet) {
    for (const auto& unit : BattleFleet->Units) {
      engine::Node* node = engine::Node::Create("Unit", GetNode());
      node->AddComponent<engine::media::Animator>();
      auto* view = node->AddComponent<UnitController>();
      // The view only borrows the unit; the fleet held in BattleFleet owns it.
      view->BattleUnit = unit.get();
      UnitControllers.push_back(view);
    }
  }
  return engine::CompletedTask();
}

void FleetController::Release() {
  for (UnitController* view : UnitControllers) engine::Node::Destroy(view->GetNode());
  UnitControllers.clear();
}

void FleetController::SetBreakdown(bool breakdown) { _breakdown = breakdown; }

int32_t FleetController::GetAttackableCount() const {
  int32_t count = 0;
  for (UnitController* view : UnitControllers) {
    if (view->BattleUnit && view->BattleUnit->IsAttackable()) ++count;
  }
  return count;
}

engine::Task<void> FleetController::Attack() {
  // Every shot is decided before the first one lands.
  for (UnitController* view : UnitControllers) view->CalcAttackInfos();
  for (UnitController* view : UnitControllers) {
    for (const auto& shot : view->Attacks) {
      shot->isStartFireAnimation = true;
      if (shot->isSkill && _scene) _scene->QuakeCamera();
    }
    // Only units that fired take up time; those without shots are passed over with no pause.
    if (!view->Attacks.empty()) co_await MonoBehaviourExtensions::WaitMilliSeconds(this, kShotMilliSeconds);
    if (IsDestroyed()) co_return;
  }
  co_await LastAttackStart(false);
}

engine::Task<void> FleetController::LastAttackStart(bool isOutOfRange) {
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
  if (IsDestroyed()) co_return;
  if (_scene) {
    // Attack passes false and so gets the Wind transition; an out-of-range attack gets Default.
    co_await _scene->SwitchFieldCamera(isOutOfRange ? BattleTransition::TransitionType::Default
                                                    : BattleTransition::TransitionType::Wind);
  }
}

const char* FleetController::Path() const {
  return BattleFleet && BattleFleet->IsPlayer() ? "BattleSystem.PlayerFleet." : "BattleSystem.EnemyFleet.";
}

void FleetController::Damage(int32_t damage) {
  if (!BattleFleet) return;
  BattleFleet->Damage(damage);
  // Sent after the fleet has changed, so bound views read the new values. For the player the first
  // path is "BattleSystem.PlayerFleet.Hp".
  for (const char* leaf : {"Hp", "HpDisplay", "IsDead"}) core::binding::DataBinding::Notify(std::string(Path()) + leaf);
}

engine::Task<void> FleetController::Defence() {
  if (!_scene || !BattleFleet) co_return;
  const bool isPlayer = BattleFleet->IsPlayer();
  // The shots come from the opposite side: a player fleet defends against the enemy controller's
  // lists.
  FleetController* attackers = isPlayer ? _scene->EnemyFleetController : _scene->PlayerFleetController;
  if (attackers) {
    for (UnitController* view : attackers->UnitControllers) {
      for (const auto& shot : view->Attacks) {
        shot->isStartHitAnimation = true;
        if (shot->Hit && !shot->Miss) Damage(shot->Damage);
        if (shot->isSkill) _scene->QuakeCamera();
        if (auto* popup = _scene->DamagePopup) {
          using Type = damagepopup::DamagePopup::DamageType;
          // The first match wins, so a hit that is both critical and weak shows as Critical. A
          // shot that missed or did not hit shows Miss with 0, whatever damage it carries.
          const Type type = shot->Miss || !shot->Hit ? Type::Miss
                            : shot->Critical         ? Type::Critical
                            : shot->Weak             ? Type::Weak
                            : shot->Resist           ? Type::Resist
                                                     : Type::Normal;
          // The popup is not awaited; the pace of the hits comes from the wait below.
          engine::Forget(popup->Run(type, shot->Miss || !shot->Hit ? 0 : shot->Damage, {0, 1, 0}, {1, 1, 1}, 500,
                                    !isPlayer));
        }
        co_await MonoBehaviourExtensions::WaitMilliSeconds(this, kHitMilliSeconds);
        if (IsDestroyed()) co_return;
        shot->isEndHitAnimation = true;
      }
    }
  }
  // Tested once after the last shot, so the remaining shots still land on a fleet that is already
  // beaten, and its end is reported once per call.
  if (!BattleFleet->IsDead()) co_return;
  if (isPlayer) {
    co_await _scene->OnPlayerDeadFromLastAttack();
  } else {
    co_await _scene->OnEnemyDeadFromLastAttack();
  }
}

engine::Task<void> FleetController::SwapOrder() {
  if (_swapping || !BattleFleet) co_return;
  // Held through the wait, so a second call meanwhile returns without swapping back. The order
  // itself changes at once, before the pause.
  base::ScopedFlag swapping(_swapping);
  BattleFleet->SwapOrder();
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, kShotMilliSeconds);
  if (IsDestroyed()) co_return;
}

}  // namespace kavro::scenes::battle
