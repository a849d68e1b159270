// The admiral skill panel of the strategy panel: one admiral panel per unit slot of the player's
// fleet, each with the admiral's icon and its two skill buttons or its status view.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace engine::media {
class Animator;
}
namespace engine::ui {
class Image;
}
namespace kavro::scenes::battle::unit {
class FleetController;
class UnitController;
}  // namespace kavro::scenes::battle::unit

namespace kavro::controls::battleui {
class StrategySkillButton;
}

namespace kavro::scenes::battle::ui::strategy::admiral::script {

class StrategyAdmiralController : public engine::CloneableComponent<StrategyAdmiralController> {
 public:
  controls::battleui::StrategySkillButton* LeftButton = nullptr;
  controls::battleui::StrategySkillButton* RightButton = nullptr;
  int32_t UnitNo = 0;
  engine::Node* Skills = nullptr;
  engine::Node* Status = nullptr;
  engine::ui::Image* Icon = nullptr;
  unit::UnitController* UnitController = nullptr;
  engine::media::Animator* AdmiralStatus = nullptr;

  // Binds the panel to a slot and its two skills; completes at once.
  engine::Task<void> Initialize(unit::UnitController* unit, int index);
  engine::Task<void> Initialize();
  // Greys the icon when the unit cannot attack at this distance; refreshes both buttons.
  void ShowUpdate();
  void TurnEnd();
  void ToggleDisplay(bool showSkill);
  void ToggleStatusDisplay();

  using RefFields = engine::RefFields<&StrategyAdmiralController::LeftButton, &StrategyAdmiralController::RightButton,
                                      &StrategyAdmiralController::Skills, &StrategyAdmiralController::Status,
                                      &StrategyAdmiralController::Icon,
                                      &StrategyAdmiralController::AdmiralStatus>;
};

}  // namespace kavro::scenes::battle::ui::strategy::admiral::script

namespace kavro::controls::battleui {

class StrategyAdmiralsController : public engine::CloneableComponent<StrategyAdmiralsController> {
 public:
  using StrategyAdmiralController = scenes::battle::ui::strategy::admiral::script::StrategyAdmiralController;

  // One per unit slot; the layout fills the six entries.
  std::vector<engine::Ref<StrategyAdmiralController>> Admiral = std::vector<engine::Ref<StrategyAdmiralController>>(6);
  bool ShowSkill = true;

  // Throws std::runtime_error when the fleet view's unit views and the panels differ in number.
  engine::Task<void> Initialize(scenes::battle::unit::FleetController* fleet);
  void ShowUpdate();
  void TurnEnd();
  void SkillDisplay();
  void ToggleDisplay();
  void ToggleStatusDisplay();
  // Visits every panel and changes nothing.
  void LockSkills(bool lockState);
  void UpdateSkills();

  engine::media::Animator* Animator();
  void OnDestroy() override { _animator = nullptr; }

  static void RegisterReflection();

 private:
  void LockSkill(StrategyAdmiralController*, bool) {}
  engine::media::Animator* _animator = nullptr;

 public:
  using RefFields = engine::RefFields<&StrategyAdmiralsController::Admiral, &StrategyAdmiralsController::_animator>;
};

}  // namespace kavro::controls::battleui

namespace kavro::scenes::battle::ui {
using ::kavro::controls::battleui::StrategyAdmiralsController;
}
