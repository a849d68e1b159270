/*
 * Drives one side's fleet of unit views through a battle. Initialize pairs views with the fleet's
 * units; after that, Attack computes and times this side's shots and plays them, while Defence
 * waits on the hits recorded in its own views and ends with the death sequence if the fleet is
 * dead. The two sides meet through the battle scene, which also tells a fleet whether it is the
 * enemy. Flags on the shared shots tell the waiting coroutines how far the animations have come.
 * Since the battle can be replaced during a wait, the longer sequences check for that after
 * resuming and stop early.
 */
#include "scenes/battle/unit/fleet_controller.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "battle/battle_system.h"
#include "engine/core/node.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/mono_behaviour_extensions.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_transition.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/strategy.h"

namespace kavro::scenes::battle::unit {
namespace {

using core::MonoBehaviourExtensions;

engine::Task<void> LockOnAfter(UnitController* view, int milliSeconds) {
  // The Ref outlives the view, so a view destroyed during the delay is noticed instead of used.
  engine::Ref<UnitController> keep(view);
  co_await MonoBehaviourExtensions::WaitMilliSeconds(view, milliSeconds);
  if (keep.Get()) co_await keep->LockOn(true);
}

}  // namespace

// Each row holds a unit position, a delay in milliseconds and the half it belongs to. Positions 0
// to 2 appear in both halves, positions 3 to 5 only in the first.
const std::vector<FleetController::BattleAttackInfoOption>& FleetController::AttackTable() {
  static const std::vector<BattleAttackInfoOption> table{{0, 0, true},    {1, 46, true},    {2, 93, true},
                                                         {3, 583, true},  {4, 630, true},   {5, 676, true},
                                                         {0, 1166, false}, {1, 1213, false}, {2, 1260, false}};
  return table;
}

// Counts units that have at least one skill shot, not the shots themselves: a unit with three
// skill shots adds 1.
int FleetController::SkillAttackCount() const {
  int count = 0;
  for (const UnitController* view : UnitControllers) {
    if (std::any_of(view->Attacks.begin(), view->Attacks.end(), [](const auto& a) { return a->isSkill; })) ++count;
  }
  return count;
}

// True once another scene, or none, has become the current instance. A fleet without a scene never
// counts as left.
bool FleetController::BattleLeft() const { return BattleScene && battle::BattleScene::Instance != BattleScene; }

bool FleetController::IsEnemy() const { return BattleScene && BattleScene->EnemyFleetController == this; }

engine::media::Animator* FleetController::Animator() {
  if (!_animator.Get()) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

FleetController* FleetController::EnemyFleetController() const {
  if (!BattleScene) return nullptr;
  return IsEnemy() ? BattleScene->PlayerFleetController : BattleScene->EnemyFleetController;
}

// Any fleet other than this one's own leads to the opponent, which may be null when there is no
// scene.
FleetController* FleetController::GetFleetController(const battle_system::BattleFleet* fleet) {
  return fleet == BattleFleet.get() ? this : EnemyFleetController();
}

UnitController* FleetController::GetUnitController(const battle_system::BattleUnit* unit) const {
  for (UnitController* view : UnitControllers) {
    if (view->BattleUnit == unit) return view;
  }
  return nullptr;
}

// Looks up by the unit's Position, which need not match the index in UnitControllers.
UnitController* FleetController::UnitAt(int position) const {
  for (UnitController* view : UnitControllers) {
    if (view->BattleUnit && view->BattleUnit->Position == position) return view;
  }
  return nullptr;
}

engine::Task<void> FleetController::Initialize(battle::BattleScene* battleScene,
                                               std::shared_ptr<battle_system::BattleFleet> battleFleet) {
  BattleScene = battleScene;
  BattleFleet = std::move(battleFleet);
  // Drops the views of an earlier battle first; otherwise the loop below would append to them and
  // the size check would fail.
  Release();
  // Active below this view: the screen may still be loading with its root hidden.
  for (UnitController* view : GetNode()->GetComponentsInChildren<UnitController>(true)) {
    bool shown = view->Enabled();
    // Walks up from the view and stops before this fleet's own node, so a hidden object in between
    // excludes the view but a hidden fleet or screen root does not.
    for (engine::Node* n = view->GetNode(); shown && n && n != GetNode(); n = n->Parent()) shown = n->ActiveSelf();
    if (shown) UnitControllers.push_back(view);
  }
  // Views and units are paired by index below, so the counts must agree exactly.
  if (!BattleFleet || BattleFleet->Units.size() != UnitControllers.size()) {
    throw std::runtime_error("Units length is wrong");
  }
  std::vector<engine::Task<void>> units;
  for (size_t i = 0; i < UnitControllers.size(); ++i) {
    units.push_back(UnitControllers[i]->Initialize(this, BattleFleet->Units[i].get()));
  }
  co_await engine::WhenAll(std::move(units));
  if (BattleLeft()) co_return;
  if (BattleScene && BattleScene->BattleSystem && BattleScene->BattleSystem->SeaLevel) {
    SetField(static_cast<battle_system::SeaLevelId>(BattleScene->BattleSystem->SeaLevel->SeaLevelId()));
  }
  if (IsEnemy()) {
    if (auto* animator = Animator()) animator->SetTrigger("Sortie");
  }
}

void FleetController::Release() {
  // Views destroyed before this one (at the screen's end) are skipped.
  const std::vector<UnitController*> alive = GetNode()->GetComponentsInChildren<UnitController>(true);
  for (UnitController* view : UnitControllers) {
    // The stored pointer is only compared with the living children until it is found there, so a
    // destroyed view is never dereferenced.
    if (std::find(alive.begin(), alive.end(), view) != alive.end()) view->Release();
  }
  UnitControllers.clear();
  _animator = nullptr;
}

void FleetController::OnDestroy() { Release(); }

void FleetController::SetField(battle_system::SeaLevelId seaLevel) {
  for (UnitController* view : UnitControllers) view->SetField(seaLevel);
}

void FleetController::CalcAttackInfos(const std::vector<BattleAttackInfoOption>& options) {
  if (FleetController* other = EnemyFleetController()) {
    // Cleared before the new shots are computed, so the opponent's Defence does not wait on or
    // count hits of the previous volley.
    for (UnitController* view : other->UnitControllers) view->Hits.clear();
  }
  {
    // Every unit answers before any shot lands, so the draws keep the engine's order.
    battle_system::BattleSystem::AttackScope scope(BattleFleet ? BattleFleet->GetBattleSystem() : nullptr);
    for (UnitController* view : UnitControllers) view->CalcAttackInfos();
  }
  ScheduleShots(options);
}

// Turns table delays into a schedule. Normal shots first move back by FireInterval for each unit
// with a skill shot, so two such units give twice the interval. Table delays are then added, and
// the fire and hit times are each shifted so that their earliest is 0. Example without skills and
// with delays starting at 0: a front unit at position 1 and a rear unit at position 3 fire at 46
// and 583, which become 0 and 537; their hits at 46 and 1749 become 0 and 1703.
void FleetController::ScheduleShots(const std::vector<BattleAttackInfoOption>& options) {
  const int skills = SkillAttackCount();
  const int push = skills >= 1 ? skills * FireInterval : 0;
  for (UnitController* view : UnitControllers) {
    for (const auto& shot : view->Attacks) {
      if (!shot->isSkill) shot->delayMilliSecond += push;
    }
  }
  for (const BattleAttackInfoOption& option : options) {
    UnitController* view = UnitAt(option.Pos);
    if (!view) continue;
    for (const auto& shot : view->Attacks) {
      if (shot->isFirstHalf != option.IsFirstHalf) continue;
      shot->delayMilliSecond += option.Delay;
      const bool rear = shot->Attacker && shot->Attacker->Row() == battle_system::PositionRow::Rear;
      // The hit time is overwritten from the finished fire time, so it already contains the skill
      // push; it must come after the addition above.
      shot->delayMilliSecondHit = shot->delayMilliSecond + (rear ? 1166 : 0);
    }
  }
  int fire = std::numeric_limits<int>::max();
  int hit = std::numeric_limits<int>::max();
  for (UnitController* view : UnitControllers) {
    for (const auto& shot : view->Attacks) {
      fire = std::min(fire, shot->delayMilliSecond);
      hit = std::min(hit, shot->delayMilliSecondHit);
    }
  }
  if (fire == std::numeric_limits<int>::max()) return;
  for (UnitController* view : UnitControllers) {
    for (const auto& shot : view->Attacks) {
      shot->delayMilliSecond -= fire;
      // The earliest hit is subtracted separately from the earliest fire. With rear shots alone,
      // both timelines still begin at 0 and the extra 1166 vanishes.
      shot->delayMilliSecondHit -= hit;
    }
  }
}

// The rank among units with a skill shot, in view order. If only the second and third views have
// one, they get 0 and 1, and the first gets -1.
int FleetController::GetSkillAttackUnitIndex(const UnitController* unit) const {
  int index = 0;
  for (const UnitController* view : UnitControllers) {
    const bool skill =
        std::any_of(view->Attacks.begin(), view->Attacks.end(), [](const auto& a) { return a->isSkill; });
    if (!skill) continue;
    if (view == unit) return index;
    ++index;
  }
  return -1;
}

// Shots are computed and timed before any unit starts. A unit listed for both halves gets two
// Attack calls that run side by side.
engine::Task<void> FleetController::AttackUnits(std::vector<BattleAttackInfoOption> list) {
  CalcAttackInfos(list);
  std::vector<engine::Task<void>> attacks;
  for (const BattleAttackInfoOption& option : list) {
    if (UnitController* view = UnitAt(option.Pos)) attacks.push_back(view->Attack(option.IsFirstHalf));
  }
  co_await engine::WhenAll(std::move(attacks));
}

engine::Task<void> FleetController::Attack() {
  std::vector<engine::Task<void>> locks;
  for (UnitController* view : UnitControllers) {
    if (view->BattleUnit && view->BattleUnit->IsAttackable()) {
      // Locks on in a ripple, 50 ms per position: position 0 at once, position 5 after 250 ms.
      locks.push_back(LockOnAfter(view, view->BattleUnit->Position * 50));
    }
  }
  co_await engine::WhenAll(std::move(locks));
  if (BattleLeft()) co_return;
  // Kept as a task and awaited further down, so that the code in between can watch its shots while
  // they play.
  engine::Task<void> attack = AttackUnits(AttackTable());
  auto started = [this] {
    for (UnitController* view : UnitControllers) {
      for (const auto& shot : view->Attacks) {
        if (!shot->isStartFireAnimation) return false;
      }
    }
    return true;
  };
  engine::Task<int> fired = MonoBehaviourExtensions::WaitWhile(this, [started] { return !started(); });
  // A lower bound for the wait: a volley without shots counts as started at once, but the camera
  // still holds for 400 ms.
  engine::Task<void> least = MonoBehaviourExtensions::WaitMilliSeconds(this, 400);
  co_await engine::WhenAll(fired, least);
  if (BattleLeft()) co_return;
  // The camera switch overlaps the rest of the attack; both are awaited before the method returns.
  engine::Task<void> last = LastAttackStart(false);
  co_await attack;
  co_await last;
}

engine::Task<void> FleetController::LastAttackStart(bool isOutOfRange) {
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
  if (BattleLeft()) co_return;
  if (BattleScene) {
    co_await BattleScene->SwitchFieldCamera(isOutOfRange ? BattleTransition::TransitionType::Default
                                                         : BattleTransition::TransitionType::Wind);
    if (BattleLeft()) co_return;
  }
  // The lock-off is not awaited, so the caller goes on while it plays.
  for (UnitController* view : UnitControllers) engine::Forget(view->LockOn(false));
}

engine::Task<void> FleetController::Defence() {
  std::vector<engine::Task<void>> defences;
  // The defences must be under way before the wait below, which ends when each recorded hit has
  // its start flag set. With no hits it ends at once.
  for (UnitController* view : UnitControllers) defences.push_back(view->Defence());
  auto landed = [this] {
    for (UnitController* view : UnitControllers) {
      for (const auto& shot : view->Hits) {
        if (!shot->isStartHitAnimation) return false;
      }
    }
    return true;
  };
  co_await MonoBehaviourExtensions::WaitWhile(this, [landed] { return !landed(); });
  if (BattleLeft()) co_return;
  int shots = 0;
  for (UnitController* view : UnitControllers) shots += static_cast<int>(view->Hits.size());
  FleetController* other = EnemyFleetController();
  const battle_system::BattleFleet* playerFleet = IsEnemy() && other ? other->BattleFleet.get() : BattleFleet.get();
  const battle_system::BattleFleet* enemyFleet = IsEnemy() ? BattleFleet.get() : other ? other->BattleFleet.get() : nullptr;
  core::Debug::Log("Volley: " + std::to_string(shots) + " shots landed on the " + (IsEnemy() ? "enemy" : "player") +
                   ", hit points player " + (playerFleet ? std::to_string(playerFleet->Hp) : "-") + " enemy " +
                   (enemyFleet ? std::to_string(enemyFleet->Hp) : "-"));
  // Starts as soon as the last hit has begun, so a death sequence overlaps the remaining defence
  // animations instead of following them.
  engine::Task<void> last = LastHitStart();
  co_await engine::WhenAll(std::move(defences));
  co_await last;
  if (BattleLeft()) co_return;
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 140);
}

// Does nothing while the fleet still lives; otherwise the side decides which of the scene's death
// sequences is awaited.
engine::Task<void> FleetController::LastHitStart() {
  if (!BattleFleet || !BattleFleet->IsDead() || !BattleScene) co_return;
  if (IsEnemy()) co_await BattleScene->OnEnemyDeadFromLastAttack();
  else co_await BattleScene->OnPlayerDeadFromLastAttack();
}

void FleetController::Damage(int damage) {
  if (!BattleFleet) return;
  BattleFleet->Damage(damage);
  battle::BattleScene::NotifyHitPoints(IsEnemy());
}

// The first unit's row stands for the whole fleet; a missing or empty fleet counts as not front.
bool FleetController::IsFront() const {
  return BattleFleet && !BattleFleet->Units.empty() && BattleFleet->Units.front()->Row() == battle_system::PositionRow::Front;
}

engine::Task<void> FleetController::SwapOrder() {
  // A call made while the swap animation is still running is ignored, so the order cannot flip
  // twice under one animation.
  if (_isSwapping || !BattleFleet) co_return;
  _isSwapping = true;
  BattleFleet->SwapOrder();
  for (UnitController* view : UnitControllers) view->SwapOrder();
  // Read after the swap above, so the animator and the HUD are told the new row rather than the
  // old one.
  const bool isFront = IsFront();
  engine::media::Animator* animator = Animator();
  if (animator) {
    animator->SetBool("IsFront", isFront);
    animator->SetTrigger("ChangeOrder");
  }
  if (battle::BattleScene::Instance && battle::BattleScene::Instance->Strategy) {
    if (IsEnemy()) battle::BattleScene::Instance->Strategy->EnemySwapOrder(isFront);
    else battle::BattleScene::Instance->Strategy->PlayerSwapOrder(isFront);
  }
  // The swapping flag stays set until the animator is back in Idle; without an animator it clears
  // right away.
  if (animator) co_await MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0);
  _isSwapping = false;
}

int FleetController::GetAttackableCount() const {
  int count = 0;
  for (const UnitController* view : UnitControllers) {
    if (view->BattleUnit && view->BattleUnit->IsAttackable()) ++count;
  }
  return count;
}

void FleetController::Sortie() {
  if (BattleScene) BattleScene->PlayBattleSe("BSE05_003", -1, 1, 0);
  if (auto* animator = Animator()) {
    // Set before the trigger, so the animation it starts already sees the current row.
    animator->SetBool("IsFront", IsFront());
    animator->SetTrigger("Sortie");
  }
}

void FleetController::GoToNextTurn() {
  auto* animator = Animator();
  if (!animator) return;
  animator->SetBool("IsFront", IsFront());
  // The row is refreshed in any case, but the move is triggered only while there is distance left.
  if (BattleScene && BattleScene->DistanceScript && BattleScene->DistanceScript->BDistance > 0) {
    animator->SetTrigger("GoToNextTurn");
  }
}

// On the player side each view's breakdown sprites are enabled. On the enemy side the wave entry
// with the same index decides: NotBreakDown units get a retreat order and no sprites, BreakDown
// units get sprites, and any other status gets neither. Statuses NotBreakDown, BreakDown,
// NotBreakDown give retreat orders 0 and 1 to the first and third view.
void FleetController::SetBreakdown(bool breakdown) {
  int retreatOrder = 0;
  const bool enemy = IsEnemy();
  for (size_t i = 0; i < UnitControllers.size(); ++i) {
    UnitController* view = UnitControllers[i];
    view->SetBreakdown(breakdown);
    bool sprites = true;
    if (enemy) {
      std::shared_ptr<const api::types::master::StageWaveEnemy> e;
      if (BattleScene && BattleScene->Wave) {
        const auto& enemies = BattleScene->Wave->Enemies();
        if (i < enemies.size()) e = enemies[i];
      }
      // A view without a wave entry is treated as NotBreakDown, so it joins the retreat.
      const auto status = e ? e->BreakDown() : api::types::master::BreakDownStatus::NotBreakDown;
      // The order advances only for retreating units, which keeps the numbers free of gaps.
      if (status == api::types::master::BreakDownStatus::NotBreakDown) view->SetRetreat(breakdown, retreatOrder++);
      sprites = status == api::types::master::BreakDownStatus::BreakDown;
    }
    if (auto* left = view->BreakdownLeft.Get()) left->SetEnabled(sprites);
    if (auto* right = view->BreakdownRight.Get()) right->SetEnabled(sprites);
  }
}

void FleetController::RegisterReflection() {
  namespace r = engine::reflect;
  // Makes repeated calls harmless; the two methods below become callable by name.
  if (r::FindType("FleetController")) return;
  r::Register<FleetController>("FleetController")
      .Base<engine::Component>()
      .Method("Sortie", &FleetController::Sortie)
      .Method("GoToNextTurn", &FleetController::GoToNextTurn);
}

}  // namespace kavro::scenes::battle::unit
