// A shell box as the layers below the shell see it (core::ShellDialog).
#pragma once

#include "engine/core/object.h"
#include "framework/game_shell.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::game {

class ShellDialogBox : public core::ShellDialog {
 public:
  ShellDialogBox(controls::dialogbox::DialogBox* box, bool isHideCloseButton)
      : _box(box), _isHideCloseButton(isHideCloseButton) {}
  // Opens the box with its close button shown or hidden.
  void Open() override;
  void Close() override;
  // The box's answer; a box that is gone answers never (the wait is freed, not kept).
  engine::Task<core::ButtonActionPtr> Wait() override;
  // The description label's text (empty when the box or its label is gone).
  std::string Description() const override;
  void SetDescription(const std::string& text) override;
  bool IsOpen() const override;

  controls::dialogbox::DialogBox* Box() const { return _box.Get(); }

 private:
  engine::Ref<controls::dialogbox::DialogBox> _box;
  bool _isHideCloseButton = false;
};

}  // namespace kavro::scenes::game
