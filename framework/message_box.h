// The one way to open a message box from above the framework, and the one maker of a dialog
// button: both go through the shell the framework's services give (core::Services().Shell()).
//
//   core::OpenMessageBox("保存しました");  // one "閉じる" that only closes it
//   core::OpenMessageBox("削除しますか？", {core::MakeButton("いいえ"), core::MakeButton("はい", erase)},
//                        {.parent = Dialogs});
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "framework/game_shell.h"

namespace core {

struct ButtonOptions {
  // Pressing the button closes its dialog.
  bool autoClose = true;
  // The dialog closes without the close sound.
  bool muteCloseSE = false;
};

// A dialog button labelled `name` that runs `action` (none: it only closes the dialog).
ButtonActionPtr MakeButton(std::string_view name, std::function<void()> action = nullptr, ButtonOptions options = {});

struct MessageBoxOptions {
  // Set: the titled dialog form; empty: the message-box form without a title line.
  std::string title{};
  // What the close button and the backdrop do; unset: they only close the box.
  ButtonActionPtr closeButton{};
  // Where the box is put: `parent` when set, else the shell's node for `layer`.
  engine::Ref<engine::Node> parent{};
  DialogLayer layer = DialogLayer::Normal;
  // The template copied for the box; unset: the shell's own template of the form.
  engine::Ref<engine::Node> prefab{};
  bool destroyOnClose = true;
  bool muteCloseSE = false;
  bool hideCloseButton = false;
};

// A box showing `message` with `buttons` in a row (none: one "閉じる" that only closes it),
// hidden until opened. Null without a shell.
ShellDialogPtr MakeMessageBox(std::string_view message, std::vector<ButtonActionPtr> buttons = {},
                              MessageBoxOptions options = {});
// The same box, opened at once.
ShellDialogPtr OpenMessageBox(std::string_view message, std::vector<ButtonActionPtr> buttons = {},
                              MessageBoxOptions options = {});

}  // namespace core
