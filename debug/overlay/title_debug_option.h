// The title screen's debug options: the server environment, a wipe of the device's user state,
// a jump to any screen, and two sequences that make a fresh account and bring it through the
// tutorial (to the home screen) or up to the tutorial battle.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}

namespace kavro::scenes::kavro_debug {

class TitleDebugOption : public engine::CloneableComponent<TitleDebugOption> {
 public:
  static constexpr const char* kResetQuestion = "ユーザーをリセットします。\n本当によろしいですか？";
  static constexpr const char* kResetDone = "ユーザーをリセットしました";
  static constexpr const char* kSupportFailed = "サポートの取得に失敗しました。";
  static constexpr int kTutorialBattleStage = 142;

  engine::ui::Button* ServerProductionButton = nullptr;
  engine::ui::Button* ServerDevelopmentButton = nullptr;
  engine::ui::Button* ServerDevelopment2Button = nullptr;
  engine::ui::Button* ServerGaeButton = nullptr;
  engine::ui::Button* ServerTolveButton = nullptr;
  controls::dialogbox::DialogBox* DebugDialog = nullptr;
  engine::Node* Dialogs = nullptr;

  void Awake() override;

  void Open();
  void ChangeServer(const std::string& environment);
  void ResetUser();
  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> TutorialSkip();
  engine::Task<void> TutorialBattleStart();

 private:
  void SetServerMode(const std::string& environment);
  void Rebuild();
  void _ResetUser();
  // Closes the done box, then a moment later the question box; nothing calls it.
  engine::Task<void> _CloseResetMessageBox();
  // The account set-up both sequences share; false when it stopped (the loading screen is
  // then down again).
  engine::Task<bool> SetUpAccount(bool skip);
  engine::Task<void> StopLoading();

  core::ShellDialogPtr _resetOkMessageBox;
  core::ShellDialogPtr _resetMessageBox;

 public:
  using RefFields = engine::RefFields<&TitleDebugOption::ServerProductionButton, &TitleDebugOption::ServerDevelopmentButton,
                                      &TitleDebugOption::ServerDevelopment2Button, &TitleDebugOption::ServerGaeButton,
                                      &TitleDebugOption::ServerTolveButton, &TitleDebugOption::DebugDialog,
                                      &TitleDebugOption::Dialogs>;
};

}  // namespace kavro::scenes::kavro_debug
