// The view of one fleet on the battle stage: its six unit views, the timing of the fleet's
// shots over the grid and the two halves of a turn, the defence against the other fleet's
// shots, the fleet's hit points lowered shot by shot as they land, row swaps, breakdown and
// retreat.
#pragma once

#include <memory>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_unit.h"
#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "scenes/battle/unit/unit_controller.h"

namespace kavro::scenes::battle {
class BattleScene;
}

namespace kavro::scenes::battle::unit {

class FleetController : public engine::CloneableComponent<FleetController> {
 public:
  // One entry of the attack timing table.
  struct BattleAttackInfoOption {
    int Pos = 0;
    int Delay = 0;
    bool IsFirstHalf = false;
  };
  // The nine entries: both rows in the first half, the front row in the second.
  static const std::vector<BattleAttackInfoOption>& AttackTable();

  battle::BattleScene* BattleScene = nullptr;
  std::shared_ptr<battle_system::BattleFleet> BattleFleet;
  // The active unit views below this view, in hierarchy order: entry i shows Units[i].
  std::vector<UnitController*> UnitControllers;
  int FireInterval = 80;

  int SkillAttackCount() const;
  bool IsEnemy() const;
  engine::media::Animator* Animator();
  // The other fleet's view of the scene.
  FleetController* EnemyFleetController() const;
  FleetController* GetFleetController(const battle_system::BattleFleet* fleet);
  UnitController* GetUnitController(const battle_system::BattleUnit* unit) const;

  engine::Task<void> Initialize(battle::BattleScene* battleScene, std::shared_ptr<battle_system::BattleFleet> battleFleet);
  void Release();
  void SetField(battle_system::SeaLevelId seaLevel);
  // This turn's shots of every unit, with their fire and landing times.
  void CalcAttackInfos(const std::vector<BattleAttackInfoOption>& options);
  // The fire and landing times of the shots in the unit views' Attacks.
  void ScheduleShots(const std::vector<BattleAttackInfoOption>& options);
  int GetSkillAttackUnitIndex(const UnitController* unit) const;
  engine::Task<void> Attack();
  engine::Task<void> Defence();
  engine::Task<void> LastAttackStart(bool isOutOfRange);
  engine::Task<void> LastHitStart();
  void Damage(int damage);
  engine::Task<void> SwapOrder();
  int GetAttackableCount() const;
  // Animation cues the battle timeline calls by name.
  void Sortie();
  void GoToNextTurn();
  void SetBreakdown(bool breakdown);
  bool IsSwapping() const { return _isSwapping; }

  void OnDestroy() override;
  static void RegisterReflection();
  // The battle it plays for is no longer the screen's (released or replaced): a step that waited
  // stops there. A destroyed view's steps end at their wait by themselves (engine/task/owner.h).
  bool BattleLeft() const;

 private:
  engine::Task<void> AttackUnits(std::vector<BattleAttackInfoOption> list);
  UnitController* UnitAt(int position) const;
  bool IsFront() const;

  engine::Ref<engine::media::Animator> _animator;
  bool _isSwapping = false;

 public:
  using RefFields = engine::RefFields<&FleetController::_animator>;
};

}  // namespace kavro::scenes::battle::unit

namespace kavro::scenes::battle {
using unit::FleetController;
using unit::UnitController;
}  // namespace kavro::scenes::battle
