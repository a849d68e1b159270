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

}  // namespace kavro::scenes::layout
