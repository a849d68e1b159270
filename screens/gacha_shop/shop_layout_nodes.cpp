#include "screens/gacha_shop/shop_layout_nodes.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::shop::layout {

engine::Node* ScreenRoot(const std::string& name) {
  engine::Node* root = scenes::layout::Rect(name, nullptr, kScreen * 0.5f, kScreen);
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  return root;
}

engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick) {
  engine::Node* node = scenes::layout::Target(name, parent, position, {200, 90});
  node->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
  return node;
}

controls::dialogbox::DialogBox* DialogNode(const std::string& name, engine::Node* parent) {
  engine::Node* root = scenes::layout::Rect(name, parent, {0, 0}, kScreen);
  root->SetActive(false);
  auto* box = root->AddComponent<controls::dialogbox::DialogBox>();
  box->GlayoutButton =
      scenes::layout::Target("Glayout", root, {0, 0}, kScreen)->AddComponent<core::ui::button::BaseButton>();
  engine::Node* window = scenes::layout::Rect("Window", root, {0, 0}, {1000, 700});
  box->WindowRect = window->GetRectTransform();
  box->Description = scenes::layout::Rect("Description", window, {0, 200}, {900, 200})->AddComponent<engine::ui::Text>();
  box->CloseButton = scenes::layout::Target("CloseButton", window, {460, 310}, {80, 80})
                         ->AddComponent<core::ui::button::BaseButton>();
  auto close = std::make_shared<core::ButtonAction>();
  close->Name = "Close";
  box->Initialize(std::nullopt, std::nullopt, {}, close, false, false);
  return box;
}

engine::Node* Window(controls::dialogbox::DialogBox* dialog) { return dialog->GetNode()->Find("Window"); }

shop::FluctuationButton* CountButton(const std::string& name, controls::dialogbox::DialogBox* dialog, float x,
                                     std::function<void()> step) {
  engine::Node* node = scenes::layout::Target(name, Window(dialog), {x, 0}, {120, 120});
  auto* button = node->AddComponent<shop::FluctuationButton>();
  button->onClick.AddListener(std::move(step));
  return button;
}

}  // namespace kavro::scenes::shop::layout
