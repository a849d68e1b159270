// A dialog box laid out in a layout: a window over the whole screen with its title, its
// description, its labelled buttons in a row and a close button, hidden until opened.
//
//   auto* box = layout::Dialog("Confirm", dialogs, {{"OK", WhileAlive(scene, &Scene::Ok)}});
//   auto* kept = layout::DialogFrame("Filter", root, {.description = "絞り込み"});
//   layout::KeepInLayout(kept);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::layout {

// What a laid-out dialog holds: a backdrop over the screen that takes the taps behind it, a window
// and its parts. A screen's dialog keeps its parts on its root beside the window (its backdrop
// "Backdrop", its close button "Close"); with `inWindow` they stand in the window and grow with it
// (the shell's message boxes, the title's and the shop's dialogs: "Glayout", "Window/CloseButton").
// Positions are in the window's frame.
struct DialogParts {
  engine::Vector2 window{1200, 700};
  engine::Vector2 windowAt{0, 0};
  bool inWindow = false;
  // Without a backdrop the screen behind stays tappable (a panel beside what it edits).
  bool backdrop = true;
  bool close = true;
  // The title and the description, each a binding template ("" leaves it to code); none: the box
  // has no such label.
  std::optional<std::string> title = "";
  std::optional<std::string> description = "";
  engine::Vector2 descriptionAt{0, 190};
  engine::Vector2 descriptionSize{1000, 140};
  int descriptionFont = 28;
  // Labelled button slots ("Buttons/Button0", ...), which Initialize gives their actions, placed by
  // a row centred at `buttonsAt` (or a column as high as the window), `spacing` apart.
  int slots = 0;
  engine::Vector2 slot{200, 90};
  engine::Vector2 buttonsAt{0, -140};
  float spacing = 50;
  bool column = false;
};

// The dialog's nodes under `parent`, named `name`, inactive, its buttons unwired.
::kavro::controls::dialogbox::DialogBox* DialogFrame(const std::string& name, engine::Node* parent,
                                                     const DialogParts& parts = {});

// The row that places a dialog's buttons; a layout adds its own buttons there too.
engine::Node* ButtonRow(::kavro::controls::dialogbox::DialogBox* dialog);

// One button of a laid-out dialog: its label and what it does; the dialog stays open.
struct DialogButton {
  std::string name;
  std::function<void()> action;
};

// A dialog under `parent` with one slot per entry of `buttons`; `close` runs on the close button
// and the backdrop (empty: they only close).
::kavro::controls::dialogbox::DialogBox* Dialog(const std::string& name, engine::Node* parent,
                                                const std::vector<DialogButton>& buttons,
                                                std::function<void()> close = nullptr);

// Wires a dialog kept in a layout and opened by its screen (never given buttons by Initialize):
// its close button and its backdrop close it by persistent calls, which follow a copy of it, and
// its button slots, which only Initialize fills, are hidden.
void KeepInLayout(::kavro::controls::dialogbox::DialogBox* dialog);

}  // namespace kavro::scenes::layout
