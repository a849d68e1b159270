// A dialog box laid out in a screen's layout: a window over the whole screen with its labelled
// buttons in a row and a close button, hidden until opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::layout {

// One button of a laid-out dialog: its label and what it does; the dialog stays open.
struct DialogButton {
  std::string name;
  std::function<void()> action;
};

// The dialog under `parent`, named `name`, with one button per entry; `close` runs on the close
// button (empty: the close button only closes).
::kavro::controls::dialogbox::DialogBox* Dialog(const std::string& name, engine::Node* parent,
                                                const std::vector<DialogButton>& buttons,
                                                std::function<void()> close = nullptr);

// Wires a dialog kept in a layout and opened by its screen (never given buttons by Initialize):
// its close button and its backdrop close it by persistent calls, which follow a copy of it, and
// its button slots, which only Initialize fills, are hidden.
void KeepInLayout(::kavro::controls::dialogbox::DialogBox* dialog);

}  // namespace kavro::scenes::layout
