// What the server layer and the content downloader use of the persistent shell: its busy
// overlay and its dialog factories. The framework's services give the one that exists
// (core::Services().Shell()).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/task/task.h"

namespace core {

// One button of a dialog: its label, what it does and whether pressing it closes the dialog.
struct ButtonAction {
  std::string Name;
  std::function<void()> Action;
  bool AutoClose = true;
  bool IsMuteCloseSE = false;
};
using ButtonActionPtr = std::shared_ptr<ButtonAction>;

// A dialog made by the shell; hidden until opened.
class ShellDialog {
 public:
  virtual ~ShellDialog() = default;
  virtual void Open() = 0;
  // Closes the dialog without a button.
  virtual void Close() = 0;
  // The button that closes the dialog next (null for a close without a button).
  virtual engine::Task<ButtonActionPtr> Wait() = 0;
  // The text under the title, read and replaced while the dialog is open.
  virtual std::string Description() const = 0;
  virtual void SetDescription(const std::string& text) = 0;
  // Opened and not closed yet (false once it is gone).
  virtual bool IsOpen() const = 0;
};
using ShellDialogPtr = std::shared_ptr<ShellDialog>;

// The layer a dialog is placed in.
enum class DialogLayer { Normal = 0, Error = 1 };

struct MessageBoxSpec {
  std::string title;  // empty: the message-box form without a title line
  std::string message;
  std::vector<ButtonActionPtr> buttons;
  ButtonActionPtr closeButton;
  bool destroyOnClose = true;
  // Where the box is put: `parent` when set, else the shell's node for `layer`.
  DialogLayer layer = DialogLayer::Normal;
  engine::Ref<engine::Node> parent;
  // The template copied for the box (a node carrying a dialog box); unset: the shell's own
  // template of the form.
  engine::Ref<engine::Node> prefab;
  bool isMuteCloseButtonSE = false;
  bool isHideCloseButton = false;
};

class GameShell {
 public:
  virtual ~GameShell() = default;

  // The small busy overlay: shown unless a loading screen is up; hidden whatever started it.
  virtual void StartSimpleLoading() = 0;
  virtual void EndSimpleLoading() = 0;
  // The message-box form (no title) and the titled dialog form.
  virtual ShellDialogPtr CreateMessageBox(const MessageBoxSpec& spec) = 0;
  virtual ShellDialogPtr CreateDialogBox(const MessageBoxSpec& spec) = 0;
};

}  // namespace core
