#include "shell/layout_groups.h"

#include <algorithm>

#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"

namespace kavro::scenes::layout {

void RunLayout::SetLayoutHorizontal() {
  if (!vertical) Place(false);
}

void RunLayout::SetLayoutVertical() {
  if (vertical) Place(true);
}

void RunLayout::OnEnable() {
  if (GetNode()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(GetNode()->GetRectTransform());
}

// Moves each child so that its leading edge lies where the one before it ended.
void RunLayout::Place(bool down) {
  engine::Node* node = GetNode();
  if (!node) return;
  float edge = start;
  const int end = std::min(first + count, node->ChildCount());
  for (int i = first; i < end; ++i) {
    engine::Node* child = node->GetChild(i);
    engine::RectTransform* rect = child->GetRectTransform();
    if (!rect || !child->ActiveSelf()) continue;
    const engine::Rect own = rect->GetRect();
    const engine::Vector2 at = rect->AnchoredPosition();
    if (down) {
      const float top = child->LocalPosition().y + own.y + own.height;
      rect->SetAnchoredPosition({at.x, at.y + (edge - top)});
      edge -= own.height + spacing;
    } else {
      const float left = child->LocalPosition().x + own.x;
      rect->SetAnchoredPosition({at.x + (edge - left), at.y});
      edge += own.width + spacing;
    }
  }
}

engine::Task<void> RowName::RebuildAsync() {
  if (engine::Node* node = GetNode()) node->SetName(core::binding::DataBinding::Template(Template, this));
  return engine::CompletedTask();
}

}  // namespace kavro::scenes::layout
