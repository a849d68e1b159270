// The shell's dialogs: dialog boxes built in code under the shell, in its normal or its error
// layer. Opening one also writes its text to the log: the headless client has nobody to read it.
#pragma once

#include "engine/core/node.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {

// A hidden dialog box under `parent`: backdrop, window, description, three text buttons and a
// close button; `titled` adds the title line (the dialog form), without it the message-box form.
controls::dialogbox::DialogBox* BuildDialogBox(engine::Node* parent, bool titled);

// The layer node of the shell `shell` for `layer`, made on first use.
engine::Node* DialogLayerNode(engine::Node* shell, core::DialogLayer layer);

// A shell dialog over a dialog box initialised from the spec.
class ShellDialogBox : public core::ShellDialog {
 public:
  ShellDialogBox(controls::dialogbox::DialogBox* box, core::MessageBoxSpec spec);
  // Opens the box, shows or hides its close button, and logs "kavro-client: dialog: <text>
  // [<buttons>]".
  void Open() override;
  // The box's answer; a box that is gone answers never (the wait is freed, not kept).
  engine::Task<core::ButtonActionPtr> Wait() override;

  controls::dialogbox::DialogBox* Box() const { return _box.Get(); }
  // The spec's title and message, as logged.
  std::string Text() const;

 private:
  engine::Ref<controls::dialogbox::DialogBox> _box;
  core::MessageBoxSpec _spec;
};

// Builds a box under the shell node's layer of `spec` and initialises it from `spec`.
controls::dialogbox::DialogBox* CreateDialogBoxFor(engine::Node* shell, const core::MessageBoxSpec& spec, bool titled);

}  // namespace kavro::app
