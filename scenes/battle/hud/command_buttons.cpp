/*
 * Turns taps on the battle HUD's command buttons into calls on the battle scene, and lets small
 * panel pieces be driven by method name. A tap handler of CommandButtons first asks CanTapButton;
 * the switch, move and status handlers then also take a pass from one shared gate, so a second tap
 * is dropped while one of them is running. The side last given to ChangeFieldsCamera decides
 * whether row switch and unit status act or merely play a different sound. The footer pieces copy
 * a fleet's hit points into a slider and replay a timeline from its start.
 */
#include "scenes/battle/hud/command_buttons.h"

#include <algorithm>
#include <cctype>

#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::battle::ui::strategy::commandbutton::script {

// Looked up on first use and kept. A failed lookup leaves the pointer null, so the next call
// searches again; callers have to handle null unless CanTapButton has just returned true.
BattleScene* CommandButtons::GetBattleScene() {
  if (!_battleScene) _battleScene = GetComponentInParent<BattleScene>(true);
  return _battleScene;
}

controls::battleui::Strategy* CommandButtons::GetStrategy() {
  if (!_strategy) _strategy = GetComponentInParent<controls::battleui::Strategy>(true);
  return _strategy;
}

engine::media::Animator* CommandButtons::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator;
}

// A true result also proves that the scene was found, which is why the click handlers use
// GetBattleScene() afterwards without a null check. A missing SkillEffectController or
// BattleSystem does not block the tap.
bool CommandButtons::CanTapButton() {
  BattleScene* scene = GetBattleScene();
  if (!scene || !scene->IsActionFree()) return false;
  if (scene->SkillEffectController && scene->SkillEffectController->Effecting) return false;
  return !(scene->BattleSystem && scene->BattleSystem->IsWithdraw);
}

// Without a scene the auto button is hidden, the same as when the scene does not allow auto mode.
void CommandButtons::Start() {
  BattleScene* scene = GetBattleScene();
  if (AutoButton) AutoButton->GetNode()->SetActive(scene && scene->CanUseAutoMode());
}

void CommandButtons::OnDestroy() {
  _battleScene = nullptr;
  _strategy = nullptr;
  _animator = nullptr;
}

void CommandButtons::OnClickStart() {
  if (!CanTapButton()) return;
  // The battle start runs on as a detached task, since this handler returns void and cannot await
  // it.
  engine::Forget(GetBattleScene()->BattleStart());
}

engine::Task<void> CommandButtons::OnClickSwitch() {
  if (!CanTapButton()) co_return;
  BattleScene* scene = GetBattleScene();
  // Taken after CanTapButton, because the pass itself holds the input lock that CanTapButton
  // tests. As a local of the coroutine it lives until the order change has finished, which keeps
  // the other controls waiting that long.
  auto pass = _gate.TakeForRequest();
  if (!pass) co_return;
  const bool hasSwitch = scene->BattleSystem && scene->BattleSystem->DisplayEnvironmentHasSwitch();
  // The order can be changed just for the player's side and while the displayed environment has no
  // switch of its own; otherwise the tap is answered with a sound and nothing is awaited.
  if (!_isPlayer || hasSwitch) {
    scene->PlayBattleSe("main_SE008", -1, 1, 0);
  } else {
    co_await scene->OnClickChangeOrder();
  }
  core::Debug::LogWarning("スイッチ完了");
}

engine::Task<void> CommandButtons::OnClickMove() {
  if (!CanTapButton()) co_return;
  BattleScene* scene = GetBattleScene();
  auto pass = _gate.TakeForRequest();
  if (!pass) co_return;
  scene->PlayBattleSe("BSE06_003", -1, 1, 0);
  // An open status display is closed before the camera moves. The flag is cleared here directly
  // instead of through ChangeStatus, because this call passes true as the second argument where
  // ChangeStatus passes false.
  if (_isStatusDisplay) scene->OnClickStatus(false, true);
  _isStatusDisplay = false;
  co_await scene->SwitchFieldCamera(BattleScene::TransitionType::Default);
}

void CommandButtons::OnClickStatus() {
  if (!CanTapButton()) return;
  BattleScene* scene = GetBattleScene();
  // Nothing is awaited here, so the pass is given back as soon as the handler returns.
  auto pass = _gate.TakeForRequest();
  if (!pass) return;
  if (_isPlayer) {
    scene->PlayBattleSe("BSE06_003", -1, 1, 0);
    // Toggles: with the display open (true) this asks for false, and the next tap asks for true
    // again.
    ChangeStatus(!_isStatusDisplay);
  } else {
    scene->PlayBattleSe("main_SE008", -1, 1, 0);
  }
}

// Changes the display without the tap checks or the gate, so code other than a tap can call it
// too. The flag is stored even when no scene is found.
void CommandButtons::ChangeStatus(bool isShow) {
  _isStatusDisplay = isShow;
  if (BattleScene* scene = GetBattleScene()) scene->OnClickStatus(isShow, false);
}

void CommandButtons::OnClickMenu() {
  if (!CanTapButton()) return;
  BattleScene* scene = GetBattleScene();
  scene->PlayBattleSe("BSE06_003", -1, 1, 0);
  if (scene->MenuDialog) scene->MenuDialog->Open();
}

void CommandButtons::OnClickAuto() {
  if (!CanTapButton()) return;
  BattleScene* scene = GetBattleScene();
  scene->PlayBattleSe("BSE06_003", -1, 1, 0);
  // Auto play is toggled without a gate pass, so two quick taps that both pass CanTapButton switch
  // it on and off again.
  scene->ToggleAuto();
}

void CommandButtons::ChangeFieldsCamera(bool isPlayer) {
  if (MoveButton) {
    if (auto* graphic = MoveButton->GetNode()->GetComponentInChildren<engine::media::Animator>(true)) {
      engine::Node* node = graphic->GetNode();
      engine::Vector3 scale = node->LocalScale();
      // The sign is set outright rather than flipped, so repeated calls for one side leave the
      // graphic as it is. This also resets the horizontal scale to a size of 1, while y and z keep
      // their values.
      scale.x = isPlayer ? 1.0f : -1.0f;
      node->SetLocalScale(scale);
    }
  }
  // Stored even when there is no move button, as OnClickSwitch and OnClickStatus depend on it.
  _isPlayer = isPlayer;
}

void CommandButtons::StartAnimation(const std::string& name) {
  if (auto* animator = Animator()) animator->Play(name);
}

void CommandButtons::RegisterReflection() {
  namespace r = engine::reflect;
  // Makes a second call harmless: the type is registered once under this name. The two coroutine
  // handlers are wrapped in lambdas that detach their task, so a caller by name gets nothing to
  // await.
  if (r::FindType("CommandButtons")) return;
  r::Register<CommandButtons>("CommandButtons")
      .Base<engine::Component>()
      .Method("OnClickStart", &CommandButtons::OnClickStart)
      .Method("OnClickSwitch", [](CommandButtons& c) { engine::Forget(c.OnClickSwitch()); })
      .Method("OnClickMove", [](CommandButtons& c) { engine::Forget(c.OnClickMove()); })
      .Method("OnClickStatus", &CommandButtons::OnClickStatus)
      .Method("OnClickMenu", &CommandButtons::OnClickMenu)
      .Method("OnClickAuto", &CommandButtons::OnClickAuto)
      .Method("StartAnimation", [](CommandButtons& c, std::string name) { c.StartAnimation(name); });
}

}  // namespace kavro::scenes::battle::ui::strategy::commandbutton::script

namespace kavro::scenes::battle::ui::dialogs {

void BattleSelectItem::OnTap() {
  // The panel is searched for on the first tap and kept until OnDestroy clears it; without one the
  // tap stores nothing.
  if (!_strategy) _strategy = GetComponentInParent<controls::battleui::Strategy>(true);
  if (_strategy) _strategy->ConfigSave();
}

}  // namespace kavro::scenes::battle::ui::dialogs

namespace kavro::scenes::battle::ui::autocancel {

void AutoCancel::OnTapAutoCancel() {
  // Sets auto play to off instead of toggling it, so a repeated tap cannot switch it back on.
  if (BattleScene* scene = GetComponentInParent<BattleScene>(true)) scene->SetAuto(false);
}

void AutoCancel::SetActiveFalse() { GetNode()->SetActive(false); }

void AutoCancel::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("AutoCancel")) return;
  r::Register<AutoCancel>("AutoCancel")
      .Base<engine::Component>()
      .Method("OnTapAutoCancel", &AutoCancel::OnTapAutoCancel)
      .Method("SetActiveFalse", &AutoCancel::SetActiveFalse);
}

}  // namespace kavro::scenes::battle::ui::autocancel

void CommandButtonsScript::Awake() {
  Animator = GetNode()->GetComponent<engine::media::Animator>();
  // Emptied first, so that buttons already in the list are not entered twice.
  Buttons.clear();
  for (engine::ui::Button* button : GetNode()->GetComponentsInChildren<engine::ui::Button>(true)) Buttons.emplace_back(button);
}

void CommandButtonsScript::StartAnimation(const std::string& name) {
  if (Animator) Animator->Play(name);
}

// Every button found in Awake is written, not just the listed ones. With strs {"movebutton"} and
// interactable false, a node named "MoveButton" is disabled and the other buttons are enabled;
// with an empty strs all of them take the opposite of interactable.
void CommandButtonsScript::InteractableCommandButtons(const std::vector<std::string>& strs, bool interactable) {
  for (const auto& button : Buttons) {
    // The list holds references that can be empty, for instance once a button is gone.
    if (!button) continue;
    std::string name = button->GetNode()->Name();
    // Just the node's name is lowered, so entries in strs must already be lower case to match. The
    // unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool listed = std::find(strs.begin(), strs.end(), name) != strs.end();
    button->interactable = listed ? interactable : !interactable;
  }
}

void CommandButtonsScript::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("CommandButtonsScript")) return;
  r::Register<CommandButtonsScript>("CommandButtonsScript")
      .Base<engine::Component>()
      .Method("StartAnimation", [](CommandButtonsScript& c, std::string name) { c.StartAnimation(name); })
      .Method("InteractableCommandButtons", [](CommandButtonsScript& c, std::vector<std::string> strs, bool on) {
        c.InteractableCommandButtons(strs, on);
      });
}

void FooterController::Awake() {
  Animator = GetNode()->GetComponent<engine::media::Animator>();
  // The direct children start hidden and stay so until something else activates them.
  for (engine::Node* child : GetNode()->Children()) child->SetActive(false);
}

void FooterController::StartAnimation(const std::string& name) {
  if (Animator) Animator->Play(name);
}

void FooterController::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("FooterController")) return;
  r::Register<FooterController>("FooterController")
      .Base<engine::Component>()
      .Method("StartAnimation", [](FooterController& c, std::string name) { c.StartAnimation(name); });
}

// Reads the current hit points from the battle's fleet, so it can be called at any time and as
// often as wanted. Until scene, slider and fleet all exist it leaves the slider alone.
void FooterStatusController::CalcDamage(int) {
  using kavro::scenes::battle::BattleScene;
  BattleScene* scene = BattleScene::Instance;
  if (!scene || !Slider) return;
  // Team 0 is the player's; any other number shows the enemy fleet.
  auto* view = teamNo == 0 ? scene->PlayerFleetController : scene->EnemyFleetController;
  if (!view || !view->BattleFleet) return;
  // The maximum is set before the value, so the value is applied to the new range: a fleet with
  // 300 of 1200 hit points sets 1200, then 300.
  Slider->SetMaxValue(static_cast<float>(view->BattleFleet->MaxHp));
  Slider->SetValue(static_cast<float>(view->BattleFleet->Hp));
}

void FooterStatusController::StartPlayable() {
  if (!HPBarPlayable) return;
  // Rewound first, so a bar animation that has already played or is still running starts over.
  HPBarPlayable->SetTime(0);
  HPBarPlayable->Play();
}

void FooterStatusController::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("FooterStatusController")) return;
  r::Register<FooterStatusController>("FooterStatusController")
      .Base<engine::Component>()
      // Animation events pass their text; the argument is not read.
      .Method("CalcDamage", [](FooterStatusController& c, std::string) { c.CalcDamage(0); })
      .Method("ResetDamage", &FooterStatusController::ResetDamage)
      .Method("StartPlayable", &FooterStatusController::StartPlayable);
}
