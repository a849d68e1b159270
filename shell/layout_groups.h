// Box layouts for the screens' layout builders: a column or a row places its children (a
// child never adds its parent's offset by hand), and a repeated list stands in one.
//
//   engine::Node* rows = layout::Column("Rows", list, {0, 0}, {1300, 800}, 10);
//   layout::Repeat(rows, "Items", rowTemplate);
#pragma once

#include <stdexcept>
#include <string>

#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "engine/ui/layout.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {

// A rectangle with the layout group G (vertical or horizontal) placing its active children.
template <class G>
engine::Node* Group(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                    float spacing, engine::Vector4 padding) {
  engine::Node* node = Rect(name, parent, position, size);
  auto* group = node->AddComponent<G>();
  group->spacing = spacing;
  group->padding = padding;
  return node;
}

// Its children stand from its top down, `spacing` apart.
inline engine::Node* Column(const std::string& name, engine::Node* parent, engine::Vector2 position,
                            engine::Vector2 size, float spacing = 0, engine::Vector4 padding = {}) {
  return Group<engine::ui::VerticalLayoutGroup>(name, parent, position, size, spacing, padding);
}
// Its children stand from its left edge on, `spacing` apart.
inline engine::Node* Row(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         engine::Vector2 size, float spacing = 0, engine::Vector4 padding = {}) {
  return Group<engine::ui::HorizontalLayoutGroup>(name, parent, position, size, spacing, padding);
}

// Raised by Repeat for a content node that would leave every copy on its template's spot.
class UnplacedRepeatError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A repeater (R: Repeater or one of its kinds) on `content` that shows `element` once per item
// bound at `target`. The content must place its children: a column, a row or another layout
// controller on it.
template <class R = core::repeater::Repeater>
R* Repeat(engine::Node* content, const std::string& target, core::repeater::RepeatItem* element) {
  if (!content || content->GetComponent<engine::ui::ILayoutController>() == nullptr) {
    throw UnplacedRepeatError("the list \"" + (content ? content->Name() : std::string("(none)")) +
                              "\" has no layout group to place its rows");
  }
  auto* repeater = content->AddComponent<R>();
  repeater->Target = target;
  repeater->ElementTemplate = element;
  return repeater;
}

}  // namespace kavro::scenes::layout
