#include "battle/scene/fleet_controller.h"

#include "engine/core/node.h"

namespace kavro::scenes::battle {

engine::media::Animator* UnitController::Animator() { return GetNode()->GetComponent<engine::media::Animator>(); }

engine::Task<void> FleetController::Initialize(BattleScene*, std::shared_ptr<battle_system::BattleFleet> fleet) {
  Release();
  BattleFleet = std::move(fleet);
  if (BattleFleet) {
    for (const auto& unit : BattleFleet->Units) {
      engine::Node* node = engine::Node::Create("Unit", GetNode());
      node->AddComponent<engine::media::Animator>();
      auto* view = node->AddComponent<UnitController>();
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

}  // namespace kavro::scenes::battle
