#include "shell/shell_dialog.h"

namespace kavro::scenes::game {

void ShellDialogBox::Open() {
  controls::dialogbox::DialogBox* box = _box.Get();
  if (!box) return;
  box->Open();
  if (_isHideCloseButton) {
    box->HideCloseButton();
  } else {
    box->ShowCloseButton();
  }
}

engine::Task<core::ButtonActionPtr> ShellDialogBox::Wait() {
  if (controls::dialogbox::DialogBox* box = _box.Get()) return box->Wait();
  engine::TaskCompletionSource<core::ButtonActionPtr> none;
  return none.GetTask();
}

}  // namespace kavro::scenes::game
