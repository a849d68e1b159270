// What a unit view plays in a turn: fire, landings, lock-on, breakdown, retreat, effect tints.
#include <algorithm>
#include <array>

#include "base/stable_sort.h"
#include "engine/core/node.h"
#include "engine/platform/device_services.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/animation.h"
#include "framework/debug.h"
#include "framework/mono_behaviour_extensions.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/effects/sprite_effect.h"

namespace kavro::scenes::battle::unit {
namespace {

using core::MonoBehaviourExtensions;
using engine::Vector3;

// Drops the result so that an animator wait can sit in the same list of void tasks as the effects.
engine::Task<void> Ignore(engine::Task<int> task) { co_await task; }

// A unit without status counts as not small, which sends HitAngle to its second table.
bool IsSmallShip(const battle_system::BattleUnit* unit) {
  if (!unit || !unit->Status) return false;
  const auto& tags = unit->Status->ShipType;
  return std::find(tags.begin(), tags.end(), battle_system::TagType::ShiptypeS) != tags.end();
}

// A missing unit or status reads as type 0 and so takes the gatling branches, without the
// unknown-type warning.
int FireTypeOf(const battle_system::BattleUnit* unit) { return unit && unit->Status ? unit->Status->FireType : 0; }

// The hit effect's angle for a normal shot, by the attacker.
float HitAngle(const battle_system::BattleUnit* attacker) {
  // Indexed by fire type 0 to 5. Type 4 tilts the effect by 18 degrees for a small attacker and by
  // -6 for another one.
  static constexpr std::array<float, 6> kSmall{17, 17, 18, 19, 18, 18};
  static constexpr std::array<float, 6> kOther{18, 18, 17, 17, -6, -6};
  const int fireType = FireTypeOf(attacker);
  // Guards the array index below; an unknown type gets 18 and a warning.
  if (fireType < 0 || fireType > 5) {
    core::Debug::LogWarning("Unknown FireType");
    return 18;
  }
  return (IsSmallShip(attacker) ? kSmall : kOther)[static_cast<size_t>(fireType)];
}

// The display volley's base time by grid position and half.
int BaseTime(int position, bool isFirstHalf, bool fleetHasFirstHalfShot) {
  // Milliseconds. Positions 0 to 2 go by the half being played. Positions 3 to 5 go by whether the
  // fleet has a first-half shot: position 4 starts at 483 if so, and at 66 if not. Any other
  // position, such as the -1 passed for a view without a unit, gives 0.
  switch (position) {
    case 0: return isFirstHalf ? 0 : 1166;
    case 1: return isFirstHalf ? 66 : 1233;
    case 2: return isFirstHalf ? 133 : 1300;
    case 3: return fleetHasFirstHalfShot ? 416 : 0;
    case 4: return fleetHasFirstHalfShot ? 483 : 66;
    case 5: return fleetHasFirstHalfShot ? 550 : 133;
    default: return 0;
  }
}

// An entry of a display volley: a sure critical hit of 5 on the unit itself.
std::shared_ptr<battle_system::BattleAttackInfo> DisplayEntry(UnitController* view) {
  // A fresh record, apart from the battle's own shots, so the flags and delays written to it while
  // playing leave the real results untouched.
  auto entry = std::make_shared<battle_system::BattleAttackInfo>();
  entry->Count = 1;
  entry->Hit = true;
  entry->Critical = true;
  entry->Damage = 5;
  // The view holds a raw pointer while the record needs the shared one, so it is looked up in the
  // fleet. Without a fleet both ends stay null.
  if (FleetController* fleet = view->FleetController.Get(); fleet && fleet->BattleFleet) {
    for (const auto& unit : fleet->BattleFleet->Units) {
      if (unit.get() == view->BattleUnit) entry->Attacker = entry->Defender = unit;
    }
  }
  return entry;
}

}  // namespace

// False without a fleet view, so a preview is not stopped by this check.
bool UnitController::BattleLeft() const {
  const unit::FleetController* fleet = FleetController.Get();
  return fleet && fleet->BattleLeft();
}

// Silent when no battle scene is up, as in previews.
void UnitController::PlaySe(const std::string& name, int seNum) const {
  if (battle::BattleScene::Instance) battle::BattleScene::Instance->PlayBattleSe(name, seNum, 1, 0);
}

// Takes the name by value because callers let the task run on after their own string is gone.
engine::Task<void> UnitController::PlaySeLater(std::string name, int milliSeconds) {
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, milliSeconds);
  if (BattleLeft()) co_return;
  PlaySe(name);
}

// Builds at most four entries: one for a skill, in the first half alone, and three for normal
// fire. They set the timing of what is seen; damage comes from the real shots through Defence and
// Hit.
std::vector<UnitController::Shot> UnitController::DisplayVolley(bool isFirstHalf) {
  std::vector<Shot> volley;
  unit::FleetController* fleet = FleetController.Get();
  const bool hasSkill = std::any_of(Attacks.begin(), Attacks.end(), [](const Shot& s) { return s->isSkill; });
  const bool hasNormal = std::any_of(Attacks.begin(), Attacks.end(), [](const Shot& s) { return !s->isSkill; });
  if (isFirstHalf && hasSkill) {
    Shot entry = DisplayEntry(this);
    entry->Index = 1;
    entry->isSkill = true;
    const int k = fleet ? fleet->GetSkillAttackUnitIndex(this) : 0;
    // Multiplying before the integer division keeps the steps near 66.7 ms: index 1 gives 66 and
    // index 2 gives 133.
    entry->delayMilliSecond = k * 4000 / 60;
    volley.push_back(entry);
  }
  if (hasNormal) {
    const int s = fleet ? fleet->SkillAttackCount() : 0;
    const int interval = fleet ? fleet->FireInterval : 0;
    bool firstHalfShot = false;
    // Looks through the whole fleet, this unit included, because the start of positions 3 to 5
    // depends on anyone firing in the first half.
    if (fleet) {
      for (const UnitController* view : fleet->UnitControllers) {
        for (const Shot& shot : view->Attacks) firstHalfShot = firstHalfShot || shot->isFirstHalf;
      }
    }
    const int base = BaseTime(BattleUnit ? BattleUnit->Position : -1, isFirstHalf, firstHalfShot);
    for (int i = 0; i < 3; ++i) {
      Shot entry = DisplayEntry(this);
      entry->Index = i;
      entry->Count = 3;
      // Normal fire waits for the fleet's skill shots, plus 300 ms if there are any, then spreads
      // three bursts over a second. Position 1 in the first half without skills fires at 66, 399
      // and 732.
      entry->delayMilliSecond = s * interval + base + (s >= 1 ? 300 : 0) + i * 1000 / 3;
      volley.push_back(entry);
    }
  }
  for (const Shot& entry : volley) entry->isFirstHalf = isFirstHalf;
  return volley;
}

// Hands the half's real shots to their targets, plays the display volley in their place, and ends
// once the unit is idle again.
engine::Task<void> UnitController::Attack(bool isFirstHalf) {
  std::vector<Shot> shots;
  for (const Shot& shot : Attacks) {
    if (shot->isFirstHalf == isFirstHalf) shots.push_back(shot);
  }
  if (shots.empty()) co_return;
  unit::FleetController* fleet = FleetController.Get();
  unit::FleetController* other = fleet ? fleet->EnemyFleetController() : nullptr;
  // Done before the first wait, so the records are in the defenders' lists as soon as this call
  // first suspends. Both views share the same record and see each other's flags; a shot whose
  // defender has no view is passed over.
  for (const Shot& shot : shots) {
    UnitController* defender = other ? other->GetUnitController(shot->Defender.get()) : nullptr;
    if (defender) defender->Hits.push_back(shot);
  }
  const std::vector<Shot> volley = DisplayVolley(isFirstHalf);
  std::vector<engine::Task<void>> fires;
  // The fires must be under way before the wait below, which ends when each of them has set its
  // start flag.
  for (const Shot& entry : volley) fires.push_back(Fire(entry));
  // Copying the volley copies pointers, so the flags that Fire sets are seen here. An empty volley
  // passes at once.
  auto pending = [volley] {
    return std::any_of(volley.begin(), volley.end(), [](const Shot& e) { return !e->isStartFireAnimation; });
  };
  co_await MonoBehaviourExtensions::WaitWhile(this, pending);
  // The real shots do not go through Fire themselves; they are marked as started together, once
  // the last display entry has fired.
  for (const Shot& shot : shots) shot->isStartFireAnimation = true;
  co_await engine::WhenAll(std::move(fires));
  if (BattleLeft()) co_return;
  if (engine::media::Animator* animator = Animator()) {
    co_await MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0);
  }
}

// Plays one display entry: triggers and sound first, the muzzle effect 116 ms later. It finishes
// when both the effect and the animator are done.
engine::Task<void> UnitController::Fire(Shot attack) {
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, attack->delayMilliSecond);
  if (BattleLeft()) co_return;
  engine::media::Animator* animator = Animator();
  std::string effectName;
  // Sets the unit's fire trigger and the circle's matching one together; without an animator it
  // does nothing.
  auto trigger = [animator](const char* a, const char* b) {
    if (!animator) return;
    animator->SetTrigger(a);
    animator->SetTrigger(b);
  };
  if (attack->isSkill) {
    engine::Forget(PlaySeLater("BSE01_004", 70));
    trigger("SkillFire", "SkillFireCircle");
    if (BattleUnit) effectName = BattleUnit->GetSkillFireName();
  } else {
    const int fireType = FireTypeOf(BattleUnit);
    if (fireType == 0 || fireType == 1) {
      PlaySe("BSE01_001A");
      trigger("GatlingFire", "GatlingFireCircle");
    } else if (fireType >= 2 && fireType <= 5) {
      // Types 2 and 3 share one sound, 4 and 5 the other; the animation is the same for all four.
      engine::Forget(PlaySeLater(fireType <= 3 ? "BSE01_002A" : "BSE01_003A", 70));
      trigger("CannonFire", "CannonFireCircle");
    } else {
      engine::Forget(PlaySeLater("BSE01_001A", 70));
      trigger("GatlingFire", "GatlingFireCircle");
      core::Debug::LogWarning("Unknown FireType");
    }
    if (BattleUnit) effectName = BattleUnit->GetFireName();
  }
  std::vector<engine::Task<void>> tasks;
  // Added before the delay, so the wait for Idle runs alongside the effect and does not add to its
  // length.
  if (animator) tasks.push_back(Ignore(MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0)));
  co_await engine::DelayRealtime(116);
  if (BattleLeft()) co_return;
  if (controls::spriteeffect::SpriteEffect* effect = SpriteEffect.Get()) {
    // Without a fire target the effect starts from the unit's own node.
    engine::Node* target = FireTarget.Get() ? FireTarget.Get() : GetNode();
    const int order = SortingGroup() ? SortingGroup()->sortingOrder : 0;
    // Drawn 100 above the unit's order: a unit at 550 gets its effect at 650.
    tasks.push_back(effect->Run(effectName, target->Position(), target->EulerAngles(), FireEffectScale, order + 100,
                                IsEnemy()));
  }
  // Set when the effect starts, not when it ends, since Attack holds back the real shots until
  // this flag is up on the whole volley.
  attack->isStartFireAnimation = true;
  if (attack->isSkill) {
    engine::platform::Haptics::Impact(engine::platform::HapticStrength::Medium);
    if (battle::BattleScene::Instance) battle::BattleScene::Instance->QuakeCamera();
  }
  co_await engine::WhenAll(std::move(tasks));
}

engine::Task<void> UnitController::Defence() {
  // One damage number per attacker, at its last landing shot: normal shots in order, then its
  // skill shots by fire time.
  std::vector<const battle_system::BattleUnit*> attackers;
  // Attackers are told apart by pointer and kept in the order of their first shot.
  for (const Shot& shot : Hits) {
    if (std::find(attackers.begin(), attackers.end(), shot->Attacker.get()) == attackers.end()) {
      attackers.push_back(shot->Attacker.get());
    }
  }
  for (const battle_system::BattleUnit* attacker : attackers) {
    std::vector<Shot> order;
    for (const Shot& shot : Hits) {
      if (shot->Attacker.get() == attacker && !shot->isSkill) order.push_back(shot);
    }
    std::vector<Shot> skills;
    for (const Shot& shot : Hits) {
      if (shot->Attacker.get() == attacker && shot->isSkill) skills.push_back(shot);
    }
    // Sorted by firing delay, as skill shots may be listed in another order; a stable sort leaves
    // equal delays as they were.
    std::stable_sort(skills.begin(), skills.end(),
                     [](const Shot& a, const Shot& b) { return a->delayMilliSecond < b->delayMilliSecond; });
    order.insert(order.end(), skills.begin(), skills.end());
    Shot previous;
    for (const Shot& shot : order) {
      // A miss carries no number and does not become `previous`, so the sum stays on the last shot
      // that lands.
      if (shot->Miss) {
        shot->isStartHitAnimation = true;
        continue;
      }
      // Moves the running sum forward and clears it behind. Normal shots of 10, a miss and 20,
      // then a skill of 30, give 10, then 30, then 60 on the skill and 0 on the others.
      shot->PopUpDamage = shot->Damage + (previous ? previous->PopUpDamage : 0);
      if (previous) previous->PopUpDamage = 0;
      previous = shot;
    }
  }
  std::vector<engine::Task<void>> hits;
  // Started after all sums are settled, because Hit reads PopUpDamage. The hits overlap, each
  // waiting out its own delay.
  for (size_t i = 0; i < Hits.size(); ++i) hits.push_back(Hit(Hits[i], static_cast<int>(i)));
  co_await engine::WhenAll(std::move(hits));
}

// Runs detached from Hit, so the sound and screen flash do not lengthen the landing.
engine::Task<void> UnitController::HitReaction(std::string sound) {
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
  if (BattleLeft()) co_return;
  PlaySe(sound);
  battle::BattleScene* scene = battle::BattleScene::Instance;
  if (!scene || !scene->Strategy) co_return;
  const unit::FleetController* fleet = FleetController.Get();
  // The flash belongs to the side that was struck; a view without a fleet uses the player's.
  auto* flash = fleet && fleet->IsEnemy() ? scene->Strategy->EnemyDamageFlashEffect : scene->Strategy->PlayerDamageFlashEffect;
  if (flash) flash->Damage();
}

// Plays one shot landing on this unit, as a water column for a miss or a hit effect with number
// and reaction, and then takes the damage from the fleet. Defence must have set the shot's
// PopUpDamage first.
engine::Task<void> UnitController::Hit(Shot attack, int) {
  co_await engine::DelayRealtime(attack->delayMilliSecondHit);
  if (BattleLeft()) co_return;
  std::vector<engine::Task<void>> tasks;
  const bool enemy = IsEnemy();
  const int order = SortingGroup() ? SortingGroup()->sortingOrder : 0;
  const Vector3 position = GetNode()->Position();
  const int attackerFireType = FireTypeOf(attack->Attacker.get());
  controls::spriteeffect::SpriteEffect* effect = SpriteEffect.Get();
  if (attack->Miss) {
    co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
    if (BattleLeft()) co_return;
    // The splash falls beside the unit, with its place and kind chosen by the attacker's weapon.
    const Vector3 offset = attackerFireType > 1 ? Vector3{2, -2, 0} : Vector3{1.1f, -2.1f, 0};
    if (effect) {
      tasks.push_back(effect->Run(std::string("WaterColumn") + (attackerFireType < 2 ? "Gatling" : "Cannon"),
                                  position + offset, {0, 0, 0}, HitEffectScale, order + 100, enemy));
    }
  } else {
    std::string name;
    if (attack->Attacker) name = attack->isSkill ? attack->Attacker->GetSkillHitName() : attack->Attacker->GetHitName();
    // Skill hits have a fixed tilt and are shifted off the unit's centre; normal ones sit on it,
    // tilted by the attacker's weapon.
    const float h = attack->isSkill ? 18 : HitAngle(attack->Attacker.get());
    const float m = attack->isSkill ? 1.0f : 0.0f;
    const float l = attack->isSkill ? 0.5f : 0.0f;
    if (effect) {
      // Mirrored for an enemy: a skill hit sits at (1, 0.5) with 18 degrees on a player unit, and
      // at (-1, 0.5) with -18 on an enemy.
      tasks.push_back(effect->Run(name, position + Vector3{enemy ? -m : m, l, 0}, {0, 0, enemy ? -h : h},
                                  HitEffectScale * 2, order + 100, enemy));
    }
    // For these four effects the number, sound and reaction come 70 ms after the effect has begun.
    if (name == "HitSmallB" || name == "HitSmallC" || name == "HitMediumB" || name == "HitMediumC") {
      co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
      if (BattleLeft()) co_return;
    }
  }
  const int ownFireType = FireTypeOf(BattleUnit);
  if (attack->Miss) {
    PlaySe(ownFireType >= 2 && ownFireType <= 5 ? "BSE03_002" : "BSE03_001");
  } else {
    // Defence leaves a sum on just one shot per attacker, so the earlier hits show no number, nor
    // does a hit whose sum is 0.
    if (attack->PopUpDamage > 0 && DamagePopup) {
      using Type = damagepopup::DamagePopup::DamageType;
      // Critical wins over resist, and resist over weak, when a shot has several of them.
      const Type type = attack->Critical ? Type::Critical : attack->Resist ? Type::Resist : attack->Weak ? Type::Weak
                                                                                                        : Type::Normal;
      tasks.push_back(DamagePopup->Run(type, attack->PopUpDamage, position + Vector3{0, -1, 0}, {2.5f, 2.5f, 2},
                                       order + 500, enemy));
    }
    std::string sound;
    const char* reaction = "GatlingHit";
    if (attack->isSkill) {
      sound = "BSE02_004";
    } else if (ownFireType == 0 || ownFireType == 1) {
      sound = "BSE02_001";
    } else if (ownFireType == 2 || ownFireType == 3) {
      sound = "BSE02_002";
    } else if (ownFireType == 4 || ownFireType == 5) {
      sound = "BSE02_003";
      reaction = "CannonHit";
    } else {
      sound = "BSE02_001";
      core::Debug::LogWarning("Unknown FireType");
    }
    if (engine::media::Animator* animator = Animator()) animator->SetTrigger(reaction);
    engine::Forget(HitReaction(sound));
  }
  // Uses the shot's own damage, not the sum shown: shots of 10, 20 and 30 lower the fleet step by
  // step, while the number 60 appears once.
  if (unit::FleetController* fleet = FleetController.Get()) fleet->Damage(attack->Damage);
  if (engine::media::Animator* animator = Animator()) {
    tasks.push_back(Ignore(MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0)));
  }
  if (attack->isSkill && attack->Hit && battle::BattleScene::Instance) battle::BattleScene::Instance->QuakeCamera();
  // Raised once the landing has begun; the end flag below waits for the effect, the number and the
  // return to Idle.
  attack->isStartHitAnimation = true;
  co_await engine::WhenAll(std::move(tasks));
  attack->isEndHitAnimation = true;
}

engine::Task<void> UnitController::LockOn(bool lockon) {
  engine::media::Animator* animator = Animator();
  // Stored before the animator check, so LockState and HideLock follow the request even on a view
  // without an animator.
  _lockState = lockon;
  if (!animator) co_return;
  animator->SetBool("Lockon", lockon);
  const int layer = animator->GetLayerIndex("Circle");
  // A negative index means the layer does not exist; waiting on it is skipped and the error
  // logged.
  if (layer < 0) {
    core::Debug::LogError("UnitController: the animator has no layer \"Circle\"");
    co_return;
  }
  // Both locking and unlocking are over when the circle's layer reaches "Loop".
  co_await MonoBehaviourExtensions::WaitAnimator(this, animator, "Loop", layer);
}

void UnitController::HideLock() {
  // The state starts as locked, so the first call on a fresh view does send the unlock; further
  // calls do nothing until LockOn(true).
  if (_lockState) engine::Forget(LockOn(false));
}

engine::Task<void> UnitController::AttackableActive() {
  engine::media::Animator* animator = Animator();
  if (!animator) co_return;
  animator->SetBool("Attackable", true);
  // The layer is given by index here, not looked up by name as in LockOn, so reordering the
  // animator's layers would break this wait and the one in AttackableInactive.
  co_await MonoBehaviourExtensions::WaitAnimator(this, animator, "ActiveState", 3);
}

engine::Task<void> UnitController::AttackableInactive() {
  engine::media::Animator* animator = Animator();
  if (!animator) co_return;
  animator->SetBool("Attackable", false);
  co_await MonoBehaviourExtensions::WaitAnimator(this, animator, "InActiveState", 3);
}

void UnitController::SetBreakdown(bool breakdown) {
  engine::media::Animator* animator = Animator();
  if (!animator) return;
  animator->SetBool("Breakdown", breakdown);
  // Recovering also takes back a retreat, while breaking down leaves that flag as it is.
  if (!breakdown) animator->SetBool("Retreat", false);
}

void UnitController::SetRetreat(bool retreat, int retreatOrder) {
  // Everything is passed as a parameter, because the closure is gone when SetRetreat returns while
  // the coroutine keeps its parameters.
  auto later = [](engine::Ref<UnitController> view, bool retreat, int retreatOrder) -> engine::Task<void> {
    // Staggers the fleet's retreat: order 0 leaves after 200 ms, order 3 after 950.
    co_await MonoBehaviourExtensions::WaitMilliSeconds(view.Get(), retreatOrder * 250 + 200);
    // The view may have been destroyed during the wait, so it is checked before use.
    if (!view.Get() || view->BattleLeft()) co_return;
    if (engine::media::Animator* animator = view->Animator()) animator->SetBool("Retreat", retreat);
  };
  engine::Forget(later(engine::Ref<UnitController>(this), retreat, retreatOrder));
}

// Tints the unit for a skill effect: the overlay sweeps in over half a second, then fades in a
// quarter. Other skill ranks play nothing.
engine::Task<void> UnitController::StartEffectAnimation(SkillRankType type) {
  struct Look {
    const char* sound;
    int channel;
    const char* trigger;
    engine::Color overlay;
    // True moves the sweep from 0 to 1, false from 1 to 0.
    bool rising;
  };
  Look look;
  switch (type) {
    case SkillRankType::Buff: look = {"BSE07_002", 2, "Buff", {0.4627451f, 0.9529412f, 0.9647059f, 0.4f}, true}; break;
    case SkillRankType::Debuff:
      look = {"BSE07_003", 1, "Debuff", {0.9647059f, 0.4627451f, 0.686083f, 0.4f}, false};
      break;
    // Heal shares the Buff trigger, and Abnormal the Debuff one; sound and colour tell them apart.
    case SkillRankType::Heal: look = {"BSE07_004", 1, "Buff", {0.4983783f, 0.9647059f, 0.4627451f, 0.4f}, true}; break;
    case SkillRankType::Abnormal:
      look = {"BSE07_005", 2, "Debuff", {0.9647059f, 0.9484612f, 0.4627451f, 0.4f}, false};
      break;
    default: co_return;
  }
  if (const unit::FleetController* fleet = FleetController.Get(); fleet && fleet->BattleScene) {
    fleet->BattleScene->PlayBattleSe(look.sound, look.channel, 1, 0);
  }
  if (engine::media::Animator* animator = Animator()) animator->SetTrigger(look.trigger);
  // Holding its own pointer keeps the tween on one material, alive to the end, even if the view is
  // released or swapped meanwhile.
  engine::media::MaterialPtr material = _material;
  if (material) material->SetColor("OverlayColor", look.overlay);
  const bool rising = look.rising;
  std::function<bool(float)> sweep = [material, rising](float t) {
    if (material) {
      // A quarter of the way in, the sweep stands at 0.25 when rising and 0.75 when falling; the
      // opacity is 0.25 in both cases.
      material->SetFloat("LaserPos", rising ? t : 1 - t);
      material->SetFloat("OverlayAlpha", t);
    }
    return true;
  };
  std::function<bool(float)> fade = [material](float t) {
    if (material) material->SetFloat("OverlayAlpha", 1 - t);
    return true;
  };
  std::function<float(float)> linear = core::animation::Animation::EaseType::Linear;
  co_await core::animation::Animation::Tween(this, sweep, 0.5f, linear);
  // Must follow the sweep, which ends at full opacity; the fade starts there and brings it back to
  // 0, so no tint stays on the unit.
  co_await core::animation::Animation::Tween(this, fade, 0.25f, linear);
}

}  // namespace kavro::scenes::battle::unit
