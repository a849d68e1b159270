/*
 * Packs a label, a callback and a sound flag into a button, and builds a shell dialog from such
 * buttons, opening it before handing it back.
 */
#include "shell/message_box.h"

#include "framework/framework_services.h"

namespace kavro::scenes {

core::ButtonActionPtr MessageButton(std::string name, std::function<void()> action, bool muteCloseSE) {
  auto button = std::make_shared<core::ButtonAction>();
  button->Name = std::move(name);
  button->Action = std::move(action);
  button->IsMuteCloseSE = muteCloseSE;
  return button;
}

core::ShellDialogPtr OpenMessageBox(const engine::Ref<engine::Node>& parent, const std::string& message,
                                    std::vector<core::ButtonActionPtr> buttons) {
  auto* shell = core::Services().Shell();
  if (!shell) return nullptr;
  core::MessageBoxSpec spec;
  spec.message = message;
  spec.buttons = buttons.empty() ? std::vector<core::ButtonActionPtr>{MessageButton("閉じる")} : std::move(buttons);
  spec.destroyOnClose = true;
  spec.parent = parent;
  auto box = shell->CreateMessageBox(spec);
  // The shell may give no box, so a null result does not by itself mean the shell is missing.
  if (box) box->Open();
  return box;
}

}  // namespace kavro::scenes
