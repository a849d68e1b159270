#include "shell/layout_dialog.h"

#include <memory>

#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {

::kavro::controls::dialogbox::DialogBox* Dialog(const std::string& name, engine::Node* parent,
                                                const std::vector<DialogButton>& buttons,
                                                std::function<void()> close) {
  using ::kavro::controls::dialogbox::DialogBox;
  engine::Node* root = Rect(name, parent, {0, 0}, {1920, 1080});
  root->SetActive(false);
  auto* dialog = root->AddComponent<DialogBox>();
  dialog->GlayoutButton = Target("Backdrop", root, {0, 0}, {1920, 1080})->AddComponent<core::ui::button::BaseButton>();
  dialog->WindowRect = Rect("Window", root, {0, 0}, {1200, 700})->GetRectTransform();
  dialog->Title = engine::Node::Create("Title", root)->AddComponent<engine::ui::Text>();
  dialog->Description = engine::Node::Create("Description", root)->AddComponent<engine::ui::Text>();
  std::vector<DialogBox::ButtonActionPtr> actions;
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* slot = Target("Button" + std::to_string(i), root, {-400.0f + 250 * i, -140}, {200, 90});
    auto* button = slot->AddComponent<::kavro::controls::button::TextButton>();
    button->Text = engine::Node::Create("Label", slot)->AddComponent<engine::ui::Text>();
    dialog->Buttons.emplace_back(button);
    actions.push_back(std::make_shared<core::ButtonAction>(core::ButtonAction{buttons[i].name, buttons[i].action, false}));
  }
  dialog->CloseButton = Target("Close", root, {540, 280}, {90, 90})->AddComponent<core::ui::button::BaseButton>();
  auto closeAction = std::make_shared<core::ButtonAction>(core::ButtonAction{"閉じる", std::move(close), true});
  root->SetActive(true);
  dialog->Initialize(std::nullopt, std::nullopt, actions, closeAction, false, false);
  return dialog;
}

void KeepInLayout(::kavro::controls::dialogbox::DialogBox* dialog) {
  using ::kavro::controls::dialogbox::DialogBox;
  if (!dialog) return;
  for (core::ui::button::BaseButton* button : {dialog->CloseButton.Get(), dialog->GlayoutButton.Get()}) {
    if (button) OnClick(button, dialog, static_cast<void (DialogBox::*)()>(&DialogBox::Close));
  }
  for (const auto& slot : dialog->Buttons) {
    if (slot && slot->GetNode()) slot->GetNode()->SetActive(false);
  }
}

}  // namespace kavro::scenes::layout
