/*
 * Lays out a rectangle's subtree in two top-down walks, horizontal and then vertical, calling the
 * active layout controllers on each active node. Marked rectangles wait in a static list until
 * RebuildMarked runs them through the same immediate rebuild. Layout groups mark themselves when
 * enabled and place their children with StackChildren; a column that measures its content first
 * sizes the fitting columns directly inside it, which the walk then visits again.
 */
#include "engine/ui/layout.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphic.h"
#include "base/reset_registry.h"

namespace engine::ui {
namespace {

struct LayoutState {
  std::vector<Ref<RectTransform>> marked;
  int rebuilds = 0;
};

LayoutState& State() {
  static LayoutState state;
  return state;
}

// Controllers are held as Refs and checked before each call, since one may destroy or switch off
// another.
template <class F>
void ForControllers(Node* node, F call) {
  std::vector<Ref<Component>> found;
  for (ILayoutController* c : node->GetComponents<ILayoutController>()) found.emplace_back(dynamic_cast<Component*>(c));
  for (const auto& ref : found) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<ILayoutController*>(c));
  }
}

// Top-down: a parent lays out its children before they lay out theirs.
void SetLayout(Node* node, bool vertical) {
  if (!node->ActiveInHierarchy()) return;
  ForControllers(node, [vertical](ILayoutController& c) {
    if (vertical) {
      c.SetLayoutVertical();
    } else {
      c.SetLayoutHorizontal();
    }
  });
  for (Node* child : node->Children()) SetLayout(child, vertical);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->GetNode()) return;
  ++State().rebuilds;
  // The horizontal walk covers the whole subtree before the vertical one starts, so vertical
  // controllers work with the widths it left.
  SetLayout(rect->GetNode(), false);
  SetLayout(rect->GetNode(), true);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  for (const auto& r : State().marked) {
    if (r.Get() == rect) return;
  }
  State().marked.emplace_back(rect);
}

void LayoutRebuilder::RebuildMarked() {
  // Marks made during the rebuilds go to the emptied list and wait for the next call.
  auto marked = std::move(State().marked);
  State().marked.clear();
  for (const auto& r : marked) {
    if (RectTransform* rect = r.Get()) ForceRebuildLayoutImmediate(rect);
  }
}

int LayoutRebuilder::RebuildCount() { return State().rebuilds; }
void LayoutRebuilder::Reset() { State() = LayoutState(); }

void StackChildren(Node& node, bool down, float start, float spacing, int first, int end) {
  if (end < 0 || end > node.ChildCount()) end = node.ChildCount();
  float edge = start;
  for (int i = first; i < end; ++i) {
    Node* child = node.GetChild(i);
    RectTransform* r = child->GetRectTransform();
    // Hidden children take neither room nor spacing, though `first` and `end` count them.
    if (!r || !child->ActiveSelf()) continue;
    const Rect cr = r->GetRect();
    // Moves the child so that its leading edge lies where the one before it ended.
    const Vector2 pos = r->AnchoredPosition();
    if (down) {
      // Top edge in the parent's coordinates; moving by the difference works for any anchors. With
      // edge 100, a child at local y 0, cr.y -15 and height 30 has its top at 15 and moves up 85;
      // with spacing 10 the next edge is 60.
      const float top = child->LocalPosition().y + cr.y + cr.height;
      r->SetAnchoredPosition({pos.x, pos.y + (edge - top)});
      edge -= cr.height + spacing;
    } else {
      const float left = child->LocalPosition().x + cr.x;
      r->SetAnchoredPosition({pos.x + (edge - left), pos.y});
      edge += cr.width + spacing;
    }
  }
}

void HorizontalOrVerticalLayoutGroup::OnEnable() {
  if (GetNode()) LayoutRebuilder::MarkLayoutForRebuild(GetNode()->GetRectTransform());
}

// Rows act only in this pass and columns only in the vertical one; each returns at once in the
// other.
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() {
  if (_vertical || !GetNode()) return;
  RectTransform* self = GetNode()->GetRectTransform();
  if (!self) return;
  StackChildren(*GetNode(), false, self->GetRect().x + padding.x, spacing);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() {
  if (!_vertical || !GetNode()) return;
  RectTransform* self = GetNode()->GetRectTransform();
  if (!self) return;
  if (controlChildHeight || fitContentHeight) {
    float content = padding.y + padding.w;
    int shown = 0;
    for (Node* child : GetNode()->Children()) {
      RectTransform* r = child->GetRectTransform();
      if (!r || !child->ActiveSelf()) continue;
      if (auto* group = child->GetComponent<HorizontalOrVerticalLayoutGroup>();
          group && group->IsActiveAndEnabled() && group->fitContentHeight) {
        // Sized now because the top-down walk reaches it only after this column, which needs its
        // height for the sum. A nested row returns at once and keeps its height.
        group->SetLayoutVertical();
      } else if (const Text* text = child->GetComponent<Text>(); text && controlChildHeight) {
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, text->preferredHeight());
      }
      content += r->GetRect().height;
      ++shown;
    }
    // Three children of 30 with spacing 5 and padding 10 at both ends need 20 + 90 + 10 = 120.
    if (shown > 1) content += spacing * static_cast<float>(shown - 1);
    if (fitContentHeight) self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, content);
  }
  // Read after the resize, which can move the top edge: with the pivot in the middle, a height of
  // 120 puts it at 60.
  const Rect sr = self->GetRect();
  StackChildren(*GetNode(), true, sr.y + sr.height - padding.w, spacing);
}

HorizontalOrVerticalLayoutGroup::~HorizontalOrVerticalLayoutGroup() = default;
HorizontalLayoutGroup::HorizontalLayoutGroup() : CloneableComponent(false) {}
HorizontalLayoutGroup::HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
HorizontalLayoutGroup::~HorizontalLayoutGroup() = default;
VerticalLayoutGroup::VerticalLayoutGroup() : CloneableComponent(true) {}
VerticalLayoutGroup::VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
VerticalLayoutGroup::~VerticalLayoutGroup() = default;

}  // namespace engine::ui

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "LayoutRebuilder", [] { ::engine::ui::LayoutRebuilder::Reset(); });
}  // namespace
