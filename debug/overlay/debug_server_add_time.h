// The server time panel of the common developer dialog: a whole number sent as the debug time
// call, then back to the title with a fresh session.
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

class DebugServerAddTime : public engine::CloneableComponent<DebugServerAddTime> {
 public:
  static constexpr const char* kEmpty = "数値が入力されていません。";
  static constexpr const char* kInvalid = "入力されている値が不正です。\n入力内容を確認してください。";
  static constexpr const char* kChanged = "サーバー時間を変更しました。\nタイトル画面に戻ります。";
  static constexpr const char* kFailed = "実行中にエラーが発生しました。\nもう一度入力してください。";

  engine::ui::InputField* AddTimeInputField = nullptr;
  engine::Node* Dialogs = nullptr;
  controls::dialogbox::DialogBox* AddTimeDialog = nullptr;
  controls::dialogbox::DialogBox* DebugDialog = nullptr;

  engine::Task<void> AddServerTime();

 private:
  engine::Task<void> ChangeTitleScene();
  void Show(const std::string& text, core::ButtonActionPtr close, bool closeAction);

  core::ShellDialogPtr _messageBox;

 public:
  using RefFields = engine::RefFields<&DebugServerAddTime::AddTimeInputField, &DebugServerAddTime::Dialogs,
                                      &DebugServerAddTime::AddTimeDialog, &DebugServerAddTime::DebugDialog>;
};

}  // namespace kavro::scenes::kavro_debug
