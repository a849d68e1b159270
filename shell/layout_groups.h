// Box layouts for the screens' layout builders: a column or a row places its children (a
// child never adds its parent's offset by hand), a run places some of a node's children, and
// a repeated list stands in one, its rows named after their data when they need names.
//
//   engine::Node* rows = layout::Column("Rows", list, {0, 0}, {1300, 800}, 10);
//   layout::Repeat(rows, "Items", rowTemplate);
//   layout::ColumnRun(window, 245, 10, [&] { for (...) Button(name, window, {0, 0}, ...); });
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "binding/data_binder.h"
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "engine/core/component.h"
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

// A column or a row over a run of a node's children, as a box layout nested in another places
// its share of a widget's children without a widget of its own: `count` children from the
// `first` stand one under another from `start` down (side by side from `start` on), `spacing`
// apart; inactive ones are passed over, and the node's other children keep their places.
// `start` is where the first child's top (left) edge lies in the node's own coordinates, so a
// run keeps its place while the node's size changes (a window opening).
class RunLayout : public engine::CloneableComponent<RunLayout>, public engine::ui::ILayoutController {
 public:
  bool vertical = true;
  int first = 0;
  int count = 0;
  float start = 0;
  float spacing = 0;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  // Like the layout groups, it is laid out in the frame's rebuild pass once it becomes active.
  void OnEnable() override;

 private:
  void Place(bool down);
};

// A run over the children that `build` adds to `parent`, placed as a column or a row.
template <class F>
RunLayout* ColumnRun(engine::Node* parent, float top, float spacing, F&& build) {
  auto* run = parent->AddComponent<RunLayout>();
  run->first = parent->ChildCount();
  std::forward<F>(build)();
  run->count = parent->ChildCount() - run->first;
  run->start = top;
  run->spacing = spacing;
  return run;
}
template <class F>
RunLayout* RowRun(engine::Node* parent, float left, float spacing, F&& build) {
  RunLayout* run = ColumnRun(parent, left, spacing, std::forward<F>(build));
  run->vertical = false;
  return run;
}

// Names a row of a repeated list after its data, as the text binders write its texts:
// "Pack{*.Id}" names the row of the pack with id 12 "Pack12".
class RowName : public engine::CloneableComponent<RowName, core::binding::DataBinder> {
 public:
  std::string Template;
  engine::Task<void> RebuildAsync() override;
};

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
