// The view of one battle unit on the stage, an admiral riding a battleark: its two pictures,
// clips by body, size, weapon and grid position, mask, effect scales, lock-on circle, fire
// target, material, drawing order and sea-wave offset; and what it plays in a turn: its fire
// in each half, the other fleet's shots landing on it, lock-on, breakdown, retreat and skill
// effect tints. Also used without a fleet view (formation previews, the unit preview).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_attack_info.h"
#include "battle/battle_unit.h"
#include "data/battle_enums.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/media/animator.h"
#include "engine/media/material.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/renderer.h"
#include "scenes/battle/unit/unit_parts_controller.h"
#include "ui/effects/sprite_effect.h"

namespace kavro::scenes::battle::damagepopup {
class DamagePopup;
}

namespace kavro::scenes::battle::unit {

class FleetController;

class UnitController : public engine::CloneableComponent<UnitController> {
 public:
  UnitController();
  UnitController(const UnitController&);
  ~UnitController() override;
  using Shot = std::shared_ptr<battle_system::BattleAttackInfo>;
  using TagType = battle_system::TagType;
  using SkillRankType = api::types::master::SkillRankType;

  struct UnitPositionScale {
    float Up = 1;
    float Center = 1.1733333f;
    float Down = 1.28f;
  };

  battle_system::BattleUnit* BattleUnit = nullptr;
  engine::Ref<unit::FleetController> FleetController;
  UnitPositionScale PositionScale;
  engine::Vector3 EffectScale{1, 1, 1};
  engine::Vector3 FireEffectScale{1, 1, 1};
  engine::Vector3 HitEffectScale{1, 1, 1};
  engine::Ref<engine::ui::SpriteMask> ShipMask;
  unit::ShipMask ShipMasks;
  engine::Ref<engine::Node> FireTarget;
  engine::Ref<controls::spriteeffect::SpriteEffect> SpriteEffect;
  damagepopup::DamagePopup* DamagePopup = nullptr;
  engine::Ref<engine::ui::SpriteRenderer> BreakdownLeft;
  engine::Ref<engine::ui::SpriteRenderer> BreakdownRight;
  engine::Ref<UnitPartsController> Admiral;
  engine::Ref<UnitPartsController> Battleark;
  engine::Ref<engine::Node> Ship;
  engine::Ref<engine::Node> Wave;
  engine::Ref<engine::Node> Circle;
  // This turn's shots of the unit, and the other fleet's shots aimed at it (shared records).
  std::vector<Shot> Attacks;
  std::vector<Shot> Hits;
  std::vector<engine::media::MaterialPtr> UnitMaterial;
  std::vector<engine::media::MaterialPtr> EnemyUnitMaterial;
  bool IsForceEnemy = false;

  engine::media::Animator* Animator();
  engine::ui::SortingGroup* SortingGroup();
  bool IsEnemy() const;
  const std::shared_ptr<engine::media::AnimatorOverrideController>& OverrideController() const {
    return _overrideController;
  }
  const engine::media::MaterialPtr& Material() const { return _material; }
  bool LockState() const { return _lockState; }

  // Binding and look.
  engine::Task<void> Initialize(unit::FleetController* fleetController, battle_system::BattleUnit* battleUnit);
  void Release();
  void SwapOrder();
  void SetField(battle_system::SeaLevelId seaLevel);
  void CalcAttackInfos();
  BattleUnitAnimation GetAdmiralAnimation();
  BattleUnitAnimation GetBattlearkAnimation();
  BattleUnitAnimation GetUnitAnimation();
  void Start() override;
  // Unloads the clips of the binding.
  void OnDestroy() override;

  // A turn.
  engine::Task<void> Attack(bool isFirstHalf);
  engine::Task<void> Fire(Shot attack);
  engine::Task<void> Defence();
  engine::Task<void> Hit(Shot attack, int count);
  engine::Task<void> LockOn(bool lockon);
  void HideLock();
  engine::Task<void> AttackableActive();
  engine::Task<void> AttackableInactive();
  void SetBreakdown(bool breakdown);
  void SetRetreat(bool retreat, int retreatOrder);
  engine::Task<void> StartEffectAnimation(SkillRankType type);

  // The display volley of one half: the entries that drive the fire animations.
  std::vector<Shot> DisplayVolley(bool isFirstHalf);
  // The battle its fleet plays for is no longer the screen's: a step that waited stops there.
  bool BattleLeft() const;


 private:
  void InitializeAnimation();
  void ReleaseAnimation();
  void InitializeShipMask();
  void InitializeEffect();
  void InitializeWave();
  void InitializeCircle();
  void InitializeFireTarget();
  void InitializeMaterial();
  void InitializeSortingOrder();
  std::vector<engine::ui::SpriteRenderer*> PictureRenderers() const;
  bool HasTag(TagType tag) const;
  // The unit's size tag: small, else medium, else large, else medium.
  TagType SizeTag() const;
  void PlaySe(const std::string& name, int seNum = -1) const;
  engine::Task<void> PlaySeLater(std::string name, int milliSeconds);
  engine::Task<void> HitReaction(std::string sound);

  engine::Ref<engine::media::Animator> _animator;
  engine::Ref<engine::ui::SortingGroup> _sortingGroup;
  std::shared_ptr<engine::media::AnimatorOverrideController> _overrideController;
  engine::media::MaterialPtr _material;
  bool _lockState = true;

 public:
  using RefFields = engine::RefFields<&UnitController::FleetController, &UnitController::ShipMask,
                                      &UnitController::FireTarget, &UnitController::SpriteEffect,
                                      &UnitController::BreakdownLeft, &UnitController::BreakdownRight,
                                      &UnitController::Admiral, &UnitController::Battleark, &UnitController::Ship,
                                      &UnitController::Wave, &UnitController::Circle, &UnitController::_animator,
                                      &UnitController::_sortingGroup>;
};

}  // namespace kavro::scenes::battle::unit
