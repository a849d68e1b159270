/*
 * Makes the small display nodes that layouts are put together from, each a rect with a graphic
 * and, where its content is bound, a binder on the same node. The graphics refuse raycasts, so
 * they do not take taps meant for the controls beneath them. Apart from Caption's fixed words, the
 * functions set up the binder and leave the shown value to it.
 */
#include "shell/layout_displays.h"

#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {

engine::ui::Text* BoundText(const std::string& name, engine::Node* parent, engine::Vector2 position,
                            engine::Vector2 size, const std::string& bound, int fontSize) {
  auto* text = Rect(name, parent, position, size)->AddComponent<engine::ui::Text>();
  text->raycastTarget = false;
  text->fontSize = fontSize;
  // Without a template no binder is added, so nothing bound here competes with text that code
  // sets.
  if (!bound.empty()) text->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
  return text;
}

engine::ui::Text* Caption(engine::Node* button, const std::string& caption, int fontSize) {
  const engine::RectTransform* rect = button->GetRectTransform();
  // The size is read once, when the caption is made; a button without a rect transform gets 200 x
  // 90. The empty template keeps a binder from being attached to the fixed words.
  auto* text = BoundText("Caption", button, {0, 0}, rect ? rect->SizeDelta() : engine::Vector2{200, 90}, "", fontSize);
  text->text = caption;
  return text;
}

core::binder::ImageBinder* BoundPicture(const std::string& name, engine::Node* parent, engine::Vector2 position,
                                        engine::Vector2 size, const std::string& path, const std::string& assetName) {
  engine::Node* node = Rect(name, parent, position, size);
  node->AddComponent<engine::ui::Image>()->raycastTarget = false;
  auto* binder = node->AddComponent<core::binder::ImageBinder>();
  binder->AssetPath = path;
  binder->AssetName = assetName;
  return binder;
}

engine::ui::Image* BoundGauge(const std::string& name, engine::Node* parent, engine::Vector2 position,
                              engine::Vector2 size, const std::string& value, float min, float max) {
  auto* image = Rect(name, parent, position, size)->AddComponent<engine::ui::Image>();
  image->raycastTarget = false;
  // The fill method and fill amount only matter for an image of the Filled type.
  image->type = engine::ui::Image::Type::Filled;
  image->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  auto* binder = image->GetNode()->AddComponent<core::binder::ImageFillAmountBinder>();
  binder->Value = value;
  binder->Min = min;
  binder->Max = max;
  return image;
}

core::binder::ActiveBinder* ShownWhen(engine::Node* node, const std::string& condition, bool inverse) {
  auto* binder = node->AddComponent<core::binder::ActiveBinder>();
  binder->SetCondition(condition);
  binder->ChangeInverse(inverse);
  return binder;
}

}  // namespace kavro::scenes::layout
