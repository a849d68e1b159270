/*
 * Ties the player's unit views to the admiral panels and keeps icons, buttons and status views in
 * step with the units. The container checks the counts once, binds panel i to unit view i, and
 * afterwards fans refreshes, turn ends and toggles out to its panels. A panel reads its unit's
 * model afresh on each refresh, so callers report a change by calling ShowUpdate and pass no new
 * state. Empty panel entries are skipped throughout.
 */
#include "scenes/battle/hud/strategy_admirals.h"

#include <stdexcept>
#include <string>

#include "battle/battle_unit.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/strategy_skill_button.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"

namespace kavro::scenes::battle::ui::strategy::admiral::script {

engine::Task<void> StrategyAdmiralController::Initialize(unit::UnitController* unit, int index) {
  // The skill button's OnClick uses this slot number to find the unit, and through it the admiral
  // id, in the player's fleet.
  UnitNo = index;
  UnitController = unit;
  battle_system::BattleUnit* model = unit ? unit->BattleUnit : nullptr;
  // A view without a unit model hands null to both buttons, which then paint themselves as
  // unusable.
  if (LeftButton) LeftButton->Initialize(model ? model->Skills[0] : nullptr);
  if (RightButton) RightButton->Initialize(model ? model->Skills[1] : nullptr);
  ShowUpdate();
  return engine::CompletedTask();
}

// Refreshes the panel and leaves its slot, unit view and skills as they were bound.
engine::Task<void> StrategyAdmiralController::Initialize() {
  ShowUpdate();
  return engine::CompletedTask();
}

void StrategyAdmiralController::ShowUpdate() {
  if (Icon) {
    battle_system::BattleUnit* model = UnitController ? UnitController->BattleUnit : nullptr;
    // A missing unit view or model counts as unable to attack, so the icon turns grey but is still
    // shown.
    const bool attackable = model && model->IsAttackable();
    Icon->color = attackable ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
    Icon->GetNode()->SetActive(true);
  }
  if (LeftButton) LeftButton->ShowUpdate();
  if (RightButton) RightButton->ShowUpdate();
}

// The buttons drop their standby mark first, so the closing ShowUpdate paints the panel from the
// new state.
void StrategyAdmiralController::TurnEnd() {
  if (LeftButton) LeftButton->TurnEnd();
  if (RightButton) RightButton->TurnEnd();
  ShowUpdate();
}

// The skill nodes and the status node get opposite values, so one view replaces the other.
void StrategyAdmiralController::ToggleDisplay(bool showSkill) {
  for (auto* button : {LeftButton, RightButton}) {
    if (button) button->GetNode()->SetActive(showSkill);
  }
  if (Skills) Skills->SetActive(showSkill);
  if (Status) Status->SetActive(!showSkill);
}

void StrategyAdmiralController::ToggleStatusDisplay() {
  // The attack flag flips just while the status view is switched on; a panel showing its skills
  // keeps the value it had.
  if (!Status || !Status->ActiveSelf() || !AdmiralStatus) return;
  AdmiralStatus->SetBool("IsAttack", !AdmiralStatus->GetBool("IsAttack"));
}

}  // namespace kavro::scenes::battle::ui::strategy::admiral::script

namespace kavro::controls::battleui {

engine::Task<void> StrategyAdmiralsController::Initialize(scenes::battle::unit::FleetController* fleet) {
  const size_t views = fleet ? fleet->UnitControllers.size() : 0;
  // Checked before anything is bound, so a mismatch leaves the panels untouched. A null fleet
  // counts as 0 views: with six entries it throws "6 admiral panels for 0 unit views". Past this
  // point each index into UnitControllers is in range.
  if (views != Admiral.size()) {
    throw std::runtime_error("StrategyAdmiralsController: " + std::to_string(Admiral.size()) +
                             " admiral panels for " + std::to_string(views) + " unit views");
  }
  for (size_t i = 0; i < Admiral.size(); ++i) {
    // A skipped entry does not shift the others: if entry 2 is empty, panel 3 still gets unit view
    // 3.
    if (auto* admiral = Admiral[i].Get()) co_await admiral->Initialize(fleet->UnitControllers[i], static_cast<int>(i));
  }
}

engine::media::Animator* StrategyAdmiralsController::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator;
}

void StrategyAdmiralsController::ShowUpdate() {
  for (auto& admiral : Admiral) {
    if (admiral) admiral->ShowUpdate();
  }
}

void StrategyAdmiralsController::TurnEnd() {
  for (auto& admiral : Admiral) {
    if (admiral) admiral->TurnEnd();
  }
}

void StrategyAdmiralsController::SkillDisplay() {
  // The flag is set along with the panels, so the next ToggleDisplay goes to the status view.
  ShowSkill = true;
  for (auto& admiral : Admiral) {
    if (admiral) admiral->ToggleDisplay(true);
  }
}

void StrategyAdmiralsController::ToggleDisplay() {
  // Flipped once here and then handed to the panels as a value, so they end up in the same view
  // even if one had drifted.
  ShowSkill = !ShowSkill;
  for (auto& admiral : Admiral) {
    if (admiral) admiral->ToggleDisplay(ShowSkill);
  }
}

void StrategyAdmiralsController::ToggleStatusDisplay() {
  for (auto& admiral : Admiral) {
    if (admiral) admiral->ToggleStatusDisplay();
  }
}

void StrategyAdmiralsController::LockSkills(bool lockState) {
  for (auto& admiral : Admiral) LockSkill(admiral.Get(), lockState);
}

// Repaints the buttons alone; unlike ShowUpdate it leaves the icons as they are.
void StrategyAdmiralsController::UpdateSkills() {
  for (auto& admiral : Admiral) {
    if (!admiral) continue;
    if (admiral->LeftButton) admiral->LeftButton->ShowUpdate();
    if (admiral->RightButton) admiral->RightButton->ShowUpdate();
  }
}

void StrategyAdmiralsController::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("StrategyAdmiralsController")) return;
  r::Register<StrategyAdmiralsController>("StrategyAdmiralsController")
      .Base<engine::Component>()
      .Method("ToggleDisplay", [](StrategyAdmiralsController& c) { c.ToggleDisplay(); })
      .Method("ToggleStatusDisplay", &StrategyAdmiralsController::ToggleStatusDisplay);
}

}  // namespace kavro::controls::battleui
