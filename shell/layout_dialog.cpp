/*
 * Builds a dialog's node tree from a DialogParts and connects its buttons to calls. DialogFrame
 * lays out the backdrop, window, labels, slots and close button and stores them in the DialogBox's
 * fields; WireDialog reads those same fields, so it has to run after they are filled. The presets
 * differ only in the parts they set, including whether the frame wires itself (`kept`, `closers`)
 * or leaves that to its caller. Dialog does both steps for a plain list of buttons.
 */
#include "shell/layout_dialog.h"

#include <algorithm>
#include <memory>

#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/ui/graphic.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {
namespace {

using ::kavro::controls::dialogbox::DialogBox;

// A label written from `bound`; fixed words show at once, before its binder first runs.
engine::ui::Text* DialogText(const std::string& name, engine::Node* parent, engine::Vector2 at, engine::Vector2 size,
                             const std::string& bound, int fontSize) {
  engine::ui::Text* text = BoundText(name, parent, at, size, bound, fontSize);
  // An empty `bound` passes this test too; BoundText gives it no binder, so the label stays empty
  // until code writes it.
  if (bound.find('{') == std::string::npos) text->text = bound;
  return text;
}

}  // namespace

DialogBox* DialogFrame(const std::string& name, engine::Node* parent, const DialogParts& parts) {
  engine::Node* root = Rect(name, parent, {0, 0}, kScreen);
  root->SetActive(false);
  auto* dialog = root->AddComponent<DialogBox>();
  if (parts.backdrop) {
    dialog->GlayoutButton = Target(parts.inWindow ? "Glayout" : "Backdrop", root, {0, 0}, kScreen)
                                ->AddComponent<core::ui::button::BaseButton>();
  }
  engine::Node* window = Rect("Window", root, parts.windowAt, parts.window);
  dialog->WindowRect = window->GetRectTransform();
  // The parts' parent, and where the window's centre lies in it.
  engine::Node* holder = parts.inWindow ? window : root;
  // Part positions are in the window's frame, so parts held by the root need the window's own
  // offset added. With `windowAt` {300, 0}, buttons at {0, -140} go to {300, -140} on the root but
  // stay at {0, -140} inside the window.
  const engine::Vector2 centre = parts.inWindow ? engine::Vector2{0, 0} : parts.windowAt;
  const engine::Vector2 half = parts.window * 0.5f;
  if (parts.title) {
    if (parts.inWindow) {
      engine::Node* layout = Rect("TitleLayout", window, {0, half.y - 60}, {parts.window.x - 100, 80});
      dialog->TitleLayout = layout->GetRectTransform();
      dialog->Title = DialogText("Title", layout, {0, 0}, {parts.window.x - 100, 80}, *parts.title, 34);
    } else {
      dialog->Title = DialogText("Title", root, centre + engine::Vector2{0, half.y - 50}, {parts.window.x - 200, 60},
                                 *parts.title, 34);
    }
  }
  if (parts.description) {
    dialog->Description = DialogText("Description", holder, centre + parts.descriptionAt, parts.descriptionSize,
                                     *parts.description, parts.descriptionFont);
  }
  // The row is as wide as its slots and the gaps between them: 3 slots of 240 with spacing 40 give
  // 720 + 80 = 800. The max keeps the width at 0 without slots; the row is still made, so
  // ButtonRow finds it.
  const auto n = static_cast<float>(parts.slots);
  engine::Node* row =
      parts.column ? Column("Buttons", holder, centre + parts.buttonsAt, {parts.slot.x, parts.window.y}, parts.spacing)
                   : Row("Buttons", holder, centre + parts.buttonsAt,
                         {n * parts.slot.x + std::max(0.0f, n - 1) * parts.spacing, parts.slot.y}, parts.spacing);
  for (int i = 0; i < parts.slots; ++i) {
    engine::Node* slot = Target("Button" + std::to_string(i), row, {0, 0}, parts.slot);
    auto* button = slot->AddComponent<::kavro::controls::button::TextButton>();
    button->Text = Rect("Label", slot, {0, 0}, parts.slot)->AddComponent<engine::ui::Text>();
    button->Text->raycastTarget = false;
    button->Frame = slot->GetComponent<engine::ui::Image>();
    dialog->Buttons.emplace_back(button);
  }
  if (parts.close) {
    // In a 900 x 520 window the centre is {410, 220}, which puts the 80 x 80 button flush with the
    // top right corner.
    engine::Node* close = parts.inWindow ? Target("CloseButton", window, half - engine::Vector2{40, 40}, {80, 80})
                                         : Target("Close", root, centre + half - engine::Vector2{60, 70}, {90, 90});
    dialog->CloseButton = close->AddComponent<core::ui::button::BaseButton>();
    Caption(close, "閉じる", 22);
  }
  if (parts.animated) {
    auto* animator = root->AddComponent<engine::media::Animator>();
    if (parts.idle) animator->AddState(0, {"Idle", *parts.idle});
  }
  // `closers` is tested first because Formation sets both flags, and KeepInLayout would hide the
  // slots. One Closes entry per slot keeps them all shown. With neither flag the controls stay
  // unwired.
  if (parts.closers) {
    WireDialog(dialog, std::vector<DialogButton>(dialog->Buttons.size(), Closes("閉じる")));
  } else if (parts.kept) {
    KeepInLayout(dialog);
  }
  return dialog;
}

DialogParts DialogParts::MessageBox(bool titled) {
  // The title's strip ends at y 160, just where the description (centre 40, height 240) begins.
  // Untitled means no label at all, while "" makes one for code to fill.
  return {.window = {900, 520},
          .inWindow = true,
          .title = titled ? std::optional<std::string>("") : std::nullopt,
          .descriptionAt = {0, 40},
          .descriptionSize = {800, 240},
          .slots = 3,
          .slot = {240, 80},
          .buttonsAt = {0, -190},
          .spacing = 40};
}

DialogParts DialogParts::Overlay(const std::string& title) {
  DialogParts parts = MessageBox(true);
  parts.title = title;
  parts.description = std::nullopt;
  // Wiring with no buttons hides the three slots taken over from MessageBox.
  parts.kept = true;
  return parts;
}

DialogParts DialogParts::Hud(int buttons) { return {.slots = buttons}; }

DialogParts DialogParts::TitleScreen(engine::Vector2 window, bool closeButton) {
  return {.window = window,
          .inWindow = true,
          .close = closeButton,
          .title = std::nullopt,
          .description = std::nullopt,
          .animated = true,
          .kept = closeButton};
}

DialogParts DialogParts::Home(int buttons, const std::string& title, const std::string& description) {
  return {.title = title, .description = description, .slots = buttons};
}

DialogParts DialogParts::Formation(int closers, const std::string& description) {
  // The parameter `closers` is the slot count; the field of that name is the flag that makes them
  // close the box.
  return {.title = std::nullopt,
          .description = description,
          .descriptionAt = {0, 250},
          .descriptionSize = {1100, 120},
          .slots = closers,
          .slot = {180, 90},
          .buttonsAt = {0, -300},
          .animated = true,
          .idle = 0.1f,
          .kept = true,
          .closers = true};
}

DialogParts DialogParts::Shop(const std::string& description) {
  return {.window = {1000, 700},
          .inWindow = true,
          .title = std::nullopt,
          .description = description,
          .descriptionAt = {0, 260},
          .descriptionSize = {900, 100},
          .kept = true};
}

// Tries both places where DialogFrame can put the row: on the root, or in the window with
// `inWindow`. A null dialog, or one without a node, gives nullptr.
engine::Node* ButtonRow(DialogBox* dialog) {
  if (!dialog || !dialog->GetNode()) return nullptr;
  if (engine::Node* row = dialog->GetNode()->Find("Buttons")) return row;
  return dialog->GetNode()->Find("Window/Buttons");
}

// Calls are added and earlier ones are not cleared here, so a dialog to be wired by its caller
// comes from a frame with neither `kept` nor `closers`.
void WireDialog(DialogBox* dialog, const std::vector<DialogButton>& buttons, const DialogButton& close) {
  if (!dialog) return;
  auto wire = [dialog](core::ui::button::BaseButton* button, const DialogButton& spec) {
    // The spec's own call is added before Close. Closes leaves `wire` empty, so such a button gets
    // Close alone.
    if (spec.wire) spec.wire(button);
    if (spec.closes) OnClick(button, dialog, static_cast<void (DialogBox::*)()>(&DialogBox::Close));
  };
  for (std::size_t i = 0; i < dialog->Buttons.size(); ++i) {
    auto* slot = dialog->Buttons[i].Get();
    if (!slot || !slot->GetNode()) continue;
    // With 3 slots and 1 button, slot 0 shows and slots 1 and 2 hide without being wired. Entries
    // past the last slot are ignored.
    slot->GetNode()->SetActive(i < buttons.size());
    if (i >= buttons.size()) continue;
    slot->SetText(buttons[i].name, true);
    wire(slot, buttons[i]);
  }
  // Either is null when the frame was built without that part. `close.name` is not used, so the
  // close button keeps its caption.
  for (core::ui::button::BaseButton* button : {dialog->CloseButton.Get(), dialog->GlayoutButton.Get()}) {
    if (button) wire(button, close);
  }
}

DialogBox* Dialog(const std::string& name, engine::Node* parent, const std::vector<DialogButton>& buttons,
                  const DialogButton& close) {
  // One slot per entry, so WireDialog neither hides a slot nor drops a button.
  DialogBox* dialog = DialogFrame(name, parent, {.slots = static_cast<int>(buttons.size())});
  WireDialog(dialog, buttons, close);
  return dialog;
}

void KeepInLayout(DialogBox* dialog) { WireDialog(dialog, {}); }

}  // namespace kavro::scenes::layout
