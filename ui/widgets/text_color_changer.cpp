/*
 * Each frame this recolours a component's own text, either unconditionally or by comparing the
 * integers that two other nodes show.
 */
#include "ui/widgets/text_color_changer.h"

#include <optional>

#include "base/parse.h"
#include "engine/core/node.h"

namespace core::ui {

void TextColorChanger::Awake() {
  // The colour found here is the one Update later restores.
  _text = GetComponent<engine::ui::Text>();
  if (auto* t = _text.Get()) _defaultColor = t->color;
}

namespace {

// Empty for a null node, a missing T or text that is no int32; in comparison mode both Updates
// then leave the colour alone.
template <class T>
std::optional<int32_t> NumberOf(const engine::Ref<engine::Node>& node) {
  engine::Node* n = node.Get();
  T* t = n ? n->GetComponent<T>() : nullptr;
  if (!t) return std::nullopt;
  return base::TryParseInt32(t->text);
}

}  // namespace

void TextColorChanger::Update() {
  engine::ui::Text* t = _text.Get();
  if (!t) return;
  if (!Comparison) {
    t->color = TextColor;
    return;
  }
  auto a = NumberOf<engine::ui::Text>(CondTextValue1);
  auto b = NumberOf<engine::ui::Text>(CondTextValue2);
  if (!a || !b) return;
  // Values 5 and 3 give TextColor; 5 and 5 restore the default.
  t->color = *b >= *a ? _defaultColor : TextColor;
}

void TextMeshColorChanger::TextColorChange() {
  if (!_text) _text = GetComponent<engine::ui::TextMesh>();
  if (auto* t = _text.Get()) t->color = TextColor;
}

void TextMeshColorChanger::Update() {
  if (Comparison) {
    auto a = NumberOf<engine::ui::TextMesh>(CondTextValue1);
    auto b = NumberOf<engine::ui::TextMesh>(CondTextValue2);
    if (!a || !b || *b >= *a) return;
  }
  TextColorChange();
}

}  // namespace core::ui
