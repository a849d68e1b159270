// The strategy panel's command area: attack, row switch, camera move, unit status, battle menu
// and auto play; the battle option items; the auto-play banner; the small panel components that
// the layout's animations call by name.
#pragma once

#include <string>
#include <vector>

#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/action_gate.h"

namespace engine::media {
class Animator;
}
namespace engine::timeline {
class Director;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
namespace kavro::controls::battleui {
class Strategy;
}
namespace kavro::scenes::battle {
class BattleScene;
}

namespace kavro::scenes::battle::ui::strategy::commandbutton::script {

class CommandButtons : public engine::CloneableComponent<CommandButtons> {
 public:
  engine::ui::Button* SwitchButton = nullptr;
  engine::ui::Button* MenuButton = nullptr;
  engine::ui::Button* MoveButton = nullptr;
  engine::ui::Button* StatusButton = nullptr;
  engine::ui::Button* AutoButton = nullptr;
  engine::ui::Button* BattleStartButton = nullptr;

  // False while input is locked (global or the scene's), a skill effect runs or the battle is
  // being withdrawn.
  bool CanTapButton();

  void Start() override;
  void OnDestroy() override;

  void OnClickStart();
  engine::Task<void> OnClickSwitch();
  engine::Task<void> OnClickMove();
  void OnClickStatus();
  void ChangeStatus(bool isShow);
  void OnClickMenu();
  void OnClickAuto();
  // Mirrors the move button's graphic for the side shown.
  void ChangeFieldsCamera(bool isPlayer);
  void StartAnimation(const std::string& name);

  bool IsStatusDisplay() const { return _isStatusDisplay; }
  bool IsPlayer() const { return _isPlayer; }
  BattleScene* GetBattleScene();
  controls::battleui::Strategy* GetStrategy();

  static void RegisterReflection();

 private:
  engine::media::Animator* Animator();

  BattleScene* _battleScene = nullptr;
  controls::battleui::Strategy* _strategy = nullptr;
  engine::media::Animator* _animator = nullptr;
  // A button's handler runs; its pass also holds the game's input lock, so the battle's other
  // controls wait for it.
  core::ActionGate _gate;
  bool _isStatusDisplay = false;
  bool _isPlayer = true;

 public:
  using RefFields = engine::RefFields<&CommandButtons::SwitchButton, &CommandButtons::MenuButton,
                                      &CommandButtons::MoveButton, &CommandButtons::StatusButton,
                                      &CommandButtons::AutoButton, &CommandButtons::BattleStartButton,
                                      &CommandButtons::_battleScene, &CommandButtons::_strategy,
                                      &CommandButtons::_animator>;
};

}  // namespace kavro::scenes::battle::ui::strategy::commandbutton::script

namespace kavro::scenes::battle::ui::dialogs {

// A battle option item: every tap stores both options.
class BattleSelectItem : public engine::CloneableComponent<BattleSelectItem, core::selector::SelectItem> {
 public:
  void OnTap() override;
  // The strategy panel selects the right items itself.
  void Start() override {}
  void OnDestroy() override { _strategy = nullptr; }

 private:
  controls::battleui::Strategy* _strategy = nullptr;

 public:
  using RefFields = engine::RefFields<&BattleSelectItem::_strategy>;
};

}  // namespace kavro::scenes::battle::ui::dialogs

namespace kavro::scenes::battle::ui::autocancel {

class AutoCancel : public engine::CloneableComponent<AutoCancel> {
 public:
  engine::ui::Text* AutoCancelLabel = nullptr;

  void OnTapAutoCancel();
  void SetActiveFalse();

  static void RegisterReflection();

  using RefFields = engine::RefFields<&AutoCancel::AutoCancelLabel>;
};

}  // namespace kavro::scenes::battle::ui::autocancel

class CommandButtonsScript : public engine::CloneableComponent<CommandButtonsScript> {
 public:
  engine::media::Animator* Animator = nullptr;
  std::vector<engine::Ref<engine::ui::Button>> Buttons;

  void Awake() override;
  void StartAnimation(const std::string& name);
  // A button whose lower-cased name stands in strs (at any position) takes `interactable`; the
  // others take the opposite.
  void InteractableCommandButtons(const std::vector<std::string>& strs, bool interactable);

  static void RegisterReflection();

  using RefFields = engine::RefFields<&CommandButtonsScript::Animator, &CommandButtonsScript::Buttons>;
};

class FooterController : public engine::CloneableComponent<FooterController> {
 public:
  engine::media::Animator* Animator = nullptr;

  void Awake() override;
  void StartAnimation(const std::string& name);

  static void RegisterReflection();

  using RefFields = engine::RefFields<&FooterController::Animator>;
};

class FooterStatusController : public engine::CloneableComponent<FooterStatusController> {
 public:
  engine::ui::Slider* Slider = nullptr;
  int32_t teamNo = 0;
  engine::timeline::Director* HPBarPlayable = nullptr;

  // Shows the fleet's shared hit points out of its maximum; the argument is not used.
  void CalcDamage(int hp);
  void ResetDamage() {}
  void StartPlayable();

  static void RegisterReflection();

  using RefFields = engine::RefFields<&FooterStatusController::Slider, &FooterStatusController::HPBarPlayable>;
};
