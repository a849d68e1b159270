/*
 * Stacks a range of a node's children along one axis, and names a node from a binding template.
 */
#include "shell/layout_groups.h"


#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"

namespace kavro::scenes::layout {

void RunLayout::SetLayoutHorizontal() {
  // Each pass checks `vertical`, so only the one matching the run's direction places children.
  if (!vertical) Place(false);
}

void RunLayout::SetLayoutVertical() {
  if (vertical) Place(true);
}

void RunLayout::OnEnable() {
  if (GetNode()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(GetNode()->GetRectTransform());
}

void RunLayout::Place(bool down) {
  // With `first` 2 and `count` 3, the bounds passed are 2 and 5.
  if (engine::Node* node = GetNode()) engine::ui::StackChildren(*node, down, start, spacing, first, first + count);
}

engine::Task<void> RowName::RebuildAsync() {
  if (engine::Node* node = GetNode()) node->SetName(core::binding::DataBinding::Template(Template, this));
  return engine::CompletedTask();
}

}  // namespace kavro::scenes::layout
