/*
 * Forwards the shell's dialog calls to a widget box that may be gone by the time of a call. Each
 * method looks the box up again, and without one it does nothing or returns an empty text, false
 * or a task that nobody completes.
 */
#include "shell/shell_dialog.h"

namespace kavro::scenes::game {

void ShellDialogBox::Open() {
  controls::dialogbox::DialogBox* box = _box.Get();
  if (!box) return;
  box->Open();
  // Set on both branches, so a button state left by an earlier opening of the same box does not
  // carry over.
  if (_isHideCloseButton) {
    box->HideCloseButton();
  } else {
    box->ShowCloseButton();
  }
}

void ShellDialogBox::Close() {
  if (controls::dialogbox::DialogBox* box = _box.Get()) box->Close();
}

engine::Task<core::ButtonActionPtr> ShellDialogBox::Wait() {
  if (controls::dialogbox::DialogBox* box = _box.Get()) return box->Wait();
  engine::TaskCompletionSource<core::ButtonActionPtr> none;
  return none.GetTask();
}

std::string ShellDialogBox::Description() const {
  controls::dialogbox::DialogBox* box = _box.Get();
  engine::ui::Text* label = box ? box->Description.Get() : nullptr;
  return label ? label->text : std::string();
}

void ShellDialogBox::SetDescription(const std::string& text) {
  controls::dialogbox::DialogBox* box = _box.Get();
  if (engine::ui::Text* label = box ? box->Description.Get() : nullptr) label->SetText(text);
}

bool ShellDialogBox::IsOpen() const {
  controls::dialogbox::DialogBox* box = _box.Get();
  return box && box->IsOpen();
}

}  // namespace kavro::scenes::game
