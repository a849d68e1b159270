// The two ways out of a battle's normal flow: the paid continue offered after a loss, and the
// battle menu's withdrawal.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"

namespace engine::media {
class Animator;
}
namespace engine::ui {
class CanvasGroup;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}
namespace kavro::scenes::battle {
class BattleScene;
}

namespace kavro::scenes::battle::ui::continue_ {

// Asks for confirmation in a box first; the work itself then runs in the coroutines Continue and
// Exit.
class ContinueController : public engine::CloneableComponent<ContinueController> {
 public:
  // RavEzede a continue costs.
  static constexpr int32_t kPrice = 15;

  // Parent node under which the message boxes are opened.
  engine::Node* Dialogs = nullptr;
  // Prefab the message boxes are made from.
  engine::Node* BattleMessageBox = nullptr;
  // Opened in place of the continue when the user holds less than kPrice; may be null, in which
  // case the continue just ends.
  controls::dialogbox::DialogBox* PrismLack = nullptr;
  engine::ui::CanvasGroup* Content = nullptr;

  void Awake() override;
  void OnDestroy() override { _animator = nullptr; }
  void ContinueConfirm();
  void ExitConfirm();
  // Can be run again after a failed request: the battle is changed once, while the record is saved
  // and the request sent anew.
  engine::Task<void> Continue();

  engine::media::Animator* Animator();
  static void RegisterReflection();

 private:
  core::ShellDialogPtr Box(std::string message, std::vector<core::ButtonActionPtr> buttons);
  engine::Task<void> Exit();

  engine::media::Animator* _animator = nullptr;

 public:
  using RefFields = engine::RefFields<&ContinueController::Dialogs, &ContinueController::BattleMessageBox,
                                      &ContinueController::PrismLack, &ContinueController::Content,
                                      &ContinueController::_animator>;
};

}  // namespace kavro::scenes::battle::ui::continue_

namespace kavro::scenes::battle::ui::strategy::dialogs {

// The battle menu's withdraw entry.
class Dialogs : public engine::CloneableComponent<Dialogs> {
 public:
  engine::Node* BattleMessageBox = nullptr;

  void OpenWithdrawConfirm();
  // Withdraws at once, without asking; OpenWithdrawConfirm is the way in that asks first.
  void StartWithdraw();
  void OnDestroy() override { _battleScene = nullptr; }

  BattleScene* GetBattleScene();
  static void RegisterReflection();

 private:
  BattleScene* _battleScene = nullptr;
  // Handle of the box opened last; opening another one replaces it.
  core::ShellDialogPtr _messageBox;

 public:
  using RefFields = engine::RefFields<&Dialogs::BattleMessageBox, &Dialogs::_battleScene>;
};

}  // namespace kavro::scenes::battle::ui::strategy::dialogs
