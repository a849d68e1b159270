// Layout rebuilds: a rectangle's subtree is measured bottom-up and laid out top-down by the
// layout controllers on it (layout groups, scroll views). Marked rectangles are rebuilt in the
// frame's rebuild pass; ForceRebuildLayoutImmediate does it at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"

namespace engine::ui {

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  static void MarkLayoutForRebuild(RectTransform* rect);
  static void RebuildMarked();
  // Immediate rebuilds done so far, for tests.
  static int RebuildCount();
  static void Reset();
};

// Moves the active children [first, end) of `node` (end -1: its last child) one after another,
// keeping their sizes: their top edges from `start` down (`down`), else their left edges from
// `start` rightwards, `spacing` apart. Positions are in the node's own coordinates.
void StackChildren(Node& node, bool down, float start, float spacing, int first = 0, int end = -1);

// Places its active children in a row or a column, in sibling order, from the padding's
// start with `spacing` between them; children keep their sizes. A column may also give its
// text children their preferred heights (`controlChildHeight`) and take the height of what it
// holds (`fitContentHeight`), children measured first. A group that becomes active marks itself
// for the frame's rebuild pass: an immediate rebuild skips inactive nodes.
class HorizontalOrVerticalLayoutGroup : public Component, public ILayoutController {
 public:
  float spacing = 0;
  // Left, bottom, right, top.
  Vector4 padding;
  bool controlChildHeight = false;
  bool fitContentHeight = false;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void OnEnable() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
  ~HorizontalOrVerticalLayoutGroup() override;

 private:
  bool _vertical;
};

class HorizontalLayoutGroup : public CloneableComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup();
  HorizontalLayoutGroup(const HorizontalLayoutGroup&);
  ~HorizontalLayoutGroup() override;
};

class VerticalLayoutGroup : public CloneableComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  VerticalLayoutGroup();
  VerticalLayoutGroup(const VerticalLayoutGroup&);
  ~VerticalLayoutGroup() override;
};

}  // namespace engine::ui
