// A dialog box laid out in a layout: a window over the whole screen with its title, its
// description, its labelled buttons in a row and a close button, hidden until opened.
//
//   auto* box = layout::Dialog("Confirm", dialogs, {layout::Call("OK", scene, &Scene::Ok)});
//   auto* kept = layout::DialogFrame("Filter", root, {.description = "絞り込み"});
//   layout::KeepInLayout(kept);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"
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
  // What the frame does once built: `animated` puts an animator on the box (with an "Idle" state
  // `idle` seconds long when set); `kept` wires it as KeepInLayout does; `closers` also makes
  // its slots "閉じる" buttons that close it.
  bool animated = false;
  std::optional<float> idle = std::nullopt;
  bool kept = false;
  bool closers = false;

  // The presets of the game's dialogs.
  // The shell's message box (`titled`: its dialog form), the template of its run-time boxes.
  static DialogParts MessageBox(bool titled);
  // A debug overlay's panel: the titled message box under a fixed `title`, without a
  // description, opened by its screen and closed by its close button.
  static DialogParts Overlay(const std::string& title);
  // A battle HUD's box with `buttons` slots.
  static DialogParts Hud(int buttons);
  // The title screen's: its parts in a `window` that opens and closes by its animator; with a
  // close button the backdrop closes it too, without one (a choice that must be answered) the
  // backdrop only keeps the taps from the title.
  static DialogParts TitleScreen(engine::Vector2 window, bool closeButton);
  // Home's: the binding templates `title` and `description` (plain text for fixed words; an
  // empty description leaves it to code) over `buttons` slots.
  static DialogParts Home(int buttons, const std::string& title, const std::string& description);
  // The formation screens': `description` (a binding template) over `closers` "閉じる" buttons,
  // opened by the screen and closed by any of those, its close button or its backdrop.
  static DialogParts Formation(int closers, const std::string& description);
  // The shop's: its parts in a 1000 x 700 window, `description` saying what it asks, closed by
  // its close button and its backdrop.
  static DialogParts Shop(const std::string& description);
};

// The dialog's nodes under `parent`, named `name`, inactive; its buttons unwired unless its parts
// keep it.
::kavro::controls::dialogbox::DialogBox* DialogFrame(const std::string& name, engine::Node* parent,
                                                     const DialogParts& parts = {});

// The row that places a dialog's buttons; a layout adds its own buttons there too.
engine::Node* ButtonRow(::kavro::controls::dialogbox::DialogBox* dialog);

// One button of a laid-out dialog: its label, the persistent call it makes (none: it only
// closes) and whether pressing it closes the dialog too. Made by Call or Closes.
struct DialogButton {
  std::string name;
  // Adds the call to the pressed button's event; it names its target and method, so it follows a
  // copy of the dialog.
  std::function<void(core::ui::button::BaseButton*)> wire;
  bool closes = true;
};

// A button calling `method` on `target`; it leaves the dialog open unless `closes`.
template <class T, class M>
  requires std::is_member_function_pointer_v<M>
DialogButton Call(std::string name, T* target, M method, bool closes = false) {
  return {std::move(name), [target, method](core::ui::button::BaseButton* b) { OnClick(b, target, method); }, closes};
}
// A button that only closes the dialog.
inline DialogButton Closes(std::string name = "") { return {std::move(name), nullptr, true}; }

// Wires a dialog's controls by persistent calls: slot i shows `buttons[i]` (the slots past them
// hide); the close button and the backdrop make `close`.
void WireDialog(::kavro::controls::dialogbox::DialogBox* dialog, const std::vector<DialogButton>& buttons,
                const DialogButton& close = Closes());

// A dialog under `parent` with one slot per entry of `buttons`, wired by WireDialog.
::kavro::controls::dialogbox::DialogBox* Dialog(const std::string& name, engine::Node* parent,
                                                const std::vector<DialogButton>& buttons,
                                                const DialogButton& close = Closes());

// Wires a dialog kept in a layout and opened by its screen: its close button and its backdrop
// close it, its button slots hide (WireDialog without buttons).
void KeepInLayout(::kavro::controls::dialogbox::DialogBox* dialog);

}  // namespace kavro::scenes::layout
