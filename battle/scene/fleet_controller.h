// The view of one fleet on the battle field: its unit views over an engine fleet. Until the
// field views exist it builds one node per unit, each with an animator, and nothing more.
#pragma once

#include <memory>
#include <vector>

#include "battle/engine/battle_fleet.h"
#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"

namespace kavro::scenes::battle {

class BattleScene;

class UnitController : public engine::CloneableComponent<UnitController> {
 public:
  battle_system::BattleUnit* BattleUnit = nullptr;
  engine::media::Animator* Animator();
};

class FleetController : public engine::CloneableComponent<FleetController> {
 public:
  std::shared_ptr<battle_system::BattleFleet> BattleFleet;
  std::vector<UnitController*> UnitControllers;

  // Builds the unit views of `fleet`, replacing those of an earlier fleet.
  engine::Task<void> Initialize(BattleScene* scene, std::shared_ptr<battle_system::BattleFleet> fleet);
  // Releases what the views loaded.
  void Release();
  // Shows or clears the broken-down look of every unit view.
  void SetBreakdown(bool breakdown);
  bool Breakdown() const { return _breakdown; }

 private:
  bool _breakdown = false;
};

}  // namespace kavro::scenes::battle
