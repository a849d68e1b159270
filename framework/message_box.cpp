/*
 * Translates a message, buttons and options into the shell's MessageBoxSpec and lets the shell
 * build the dialog. MakeMessageBox does the translation and OpenMessageBox adds the opening, so
 * both share the same defaults and the same null result without a shell.
 */
#include "framework/message_box.h"

#include <memory>
#include <utility>

#include "framework/framework_services.h"

namespace core {

ButtonActionPtr MakeButton(std::string_view name, std::function<void()> action, ButtonOptions options) {
  return std::make_shared<ButtonAction>(
      ButtonAction{std::string(name), std::move(action), options.autoClose, options.muteCloseSE});
}

ShellDialogPtr MakeMessageBox(std::string_view message, std::vector<ButtonActionPtr> buttons,
                              MessageBoxOptions options) {
  GameShell* shell = Services().Shell();
  if (!shell) return nullptr;
  MessageBoxSpec spec;
  spec.title = std::move(options.title);
  spec.message = message;
  // An empty list is replaced here, so the shell receives at least one button entry.
  spec.buttons = buttons.empty() ? std::vector<ButtonActionPtr>{MakeButton("閉じる")} : std::move(buttons);
  spec.closeButton = std::move(options.closeButton);
  spec.destroyOnClose = options.destroyOnClose;
  spec.layer = options.layer;
  spec.parent = std::move(options.parent);
  spec.prefab = std::move(options.prefab);
  spec.isMuteCloseButtonSE = options.muteCloseSE;
  spec.isHideCloseButton = options.hideCloseButton;
  // The title alone picks the form: "確認" gives the titled dialog, an empty string the plain box.
  return spec.title.empty() ? shell->CreateMessageBox(spec) : shell->CreateDialogBox(spec);
}

ShellDialogPtr OpenMessageBox(std::string_view message, std::vector<ButtonActionPtr> buttons,
                              MessageBoxOptions options) {
  ShellDialogPtr box = MakeMessageBox(message, std::move(buttons), std::move(options));
  if (box) box->Open();
  return box;
}

}  // namespace core
