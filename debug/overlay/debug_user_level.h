// The level panel of the common developer dialog: sets the player's level and adds to the
// player's experience.
#pragma once

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"

namespace engine {
class Node;
}
namespace engine::ui {
class InputField;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}

namespace kavro::scenes::kavro_debug {

class DebugUserLevel : public engine::CloneableComponent<DebugUserLevel> {
 public:
  static constexpr const char* kInvalid = "入力されている値が不正です。\n入力内容を確認してください。";
  static constexpr const char* kChanged = "変更しました。";
  static constexpr const char* kFailed = "実行中にエラーが発生しました。\n入力内容を確認してください。";

  engine::ui::InputField* UserLevel = nullptr;
  engine::ui::InputField* UserExperiment = nullptr;
  engine::Node* Dialogs = nullptr;
  controls::dialogbox::DialogBox* UserLevelDialog = nullptr;

  engine::Task<void> UserLevelAndExpChange();

 private:
  void Initialize();

  core::ShellDialogPtr _messageBox;

 public:
  using RefFields = engine::RefFields<&DebugUserLevel::UserLevel, &DebugUserLevel::UserExperiment,
                                      &DebugUserLevel::Dialogs, &DebugUserLevel::UserLevelDialog>;
};

}  // namespace kavro::scenes::kavro_debug
