// The view of one fleet on the battle field: its unit views over an engine fleet. Until the
// field views exist it builds one node per unit, each with an animator, and plays shots and
// hits as short waits: the shots' records are shared with the defending view, which flags
// their hit animations as ended.
#pragma once

#include <memory>
#include <vector>

#include "battle/engine/battle_attack_info.h"
#include "battle/engine/battle_fleet.h"
#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"

namespace kavro::scenes::battle {

class BattleScene;

class UnitController : public engine::CloneableComponent<UnitController> {
 public:
  battle_system::BattleUnit* BattleUnit = nullptr;
  // The unit's shots of the turn.
  std::vector<std::shared_ptr<battle_system::BattleAttackInfo>> Attacks;

  engine::media::Animator* Animator();
  // The unit's shots of the turn from the engine; none when it cannot attack.
  void CalcAttackInfos();
};

class FleetController : public engine::CloneableComponent<FleetController> {
 public:
  // Milliseconds of one shot and of one hit.
  static constexpr int kShotMilliSeconds = 100;
  static constexpr int kHitMilliSeconds = 100;

  std::shared_ptr<battle_system::BattleFleet> BattleFleet;
  std::vector<UnitController*> UnitControllers;

  // Builds the unit views of `fleet`, replacing those of an earlier fleet.
  engine::Task<void> Initialize(BattleScene* scene, std::shared_ptr<battle_system::BattleFleet> fleet);
  // Releases what the views loaded.
  void Release();
  // Shows or clears the broken-down look of every unit view.
  void SetBreakdown(bool breakdown);
  bool Breakdown() const { return _breakdown; }

  // Unit views whose unit can attack now.
  int32_t GetAttackableCount() const;
  // Plays the fleet's shots, then its last-attack step.
  engine::Task<void> Attack();
  // After 70 ms the camera goes to the other side, then the lock-ons are cleared.
  engine::Task<void> LastAttackStart(bool isOutOfRange);
  // Plays the hits of the other fleet's shots, then, when this fleet is beaten, its explosion.
  engine::Task<void> Defence();
  // Applies a landed shot's damage and notifies the fleet's hit-point paths.
  void Damage(int32_t damage);
  // Swaps the rows in the engine and moves the views; ignored while a swap runs.
  engine::Task<void> SwapOrder();

 private:
  const char* Path() const;
  bool _breakdown = false;
  bool _swapping = false;
  BattleScene* _scene = nullptr;
};

}  // namespace kavro::scenes::battle
