#include "shell/layout_dialog.h"

#include <algorithm>
#include <memory>

#include "engine/core/rect_transform.h"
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
    engine::Node* close = parts.inWindow ? Target("CloseButton", window, half - engine::Vector2{40, 40}, {80, 80})
                                         : Target("Close", root, centre + half - engine::Vector2{60, 70}, {90, 90});
    dialog->CloseButton = close->AddComponent<core::ui::button::BaseButton>();
    Caption(close, "閉じる", 22);
  }
  return dialog;
}

engine::Node* ButtonRow(DialogBox* dialog) {
  if (!dialog || !dialog->GetNode()) return nullptr;
  if (engine::Node* row = dialog->GetNode()->Find("Buttons")) return row;
  return dialog->GetNode()->Find("Window/Buttons");
}

DialogBox* Dialog(const std::string& name, engine::Node* parent, const std::vector<DialogButton>& buttons,
                  std::function<void()> close) {
  DialogBox* dialog = DialogFrame(name, parent, {.slots = static_cast<int>(buttons.size())});
  std::vector<DialogBox::ButtonActionPtr> actions;
  for (const DialogButton& button : buttons) {
    actions.push_back(std::make_shared<core::ButtonAction>(core::ButtonAction{button.name, button.action, false}));
  }
  auto closeAction = std::make_shared<core::ButtonAction>(core::ButtonAction{"閉じる", std::move(close), true});
  dialog->GetNode()->SetActive(true);
  dialog->Initialize(std::nullopt, std::nullopt, actions, closeAction, false, false);
  return dialog;
}

void KeepInLayout(DialogBox* dialog) {
  if (!dialog) return;
  for (core::ui::button::BaseButton* button : {dialog->CloseButton.Get(), dialog->GlayoutButton.Get()}) {
    if (button) OnClick(button, dialog, static_cast<void (DialogBox::*)()>(&DialogBox::Close));
  }
  for (const auto& slot : dialog->Buttons) {
    if (slot && slot->GetNode()) slot->GetNode()->SetActive(false);
  }
}

}  // namespace kavro::scenes::layout
