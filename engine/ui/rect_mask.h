// A viewport's mask: what lies under its node is seen, and takes presses, only inside its
// node's rectangle (a scroll list's rows scrolled out of the viewport are hidden and untouchable).
#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/vector.h"

namespace engine::ui {

// Cuts what the graphics below its node draw, and where they take presses, to its node's rectangle.
class RectMask2D : public CloneableComponent<RectMask2D> {};

// The nearest enabled mask on `node` or above it whose rectangle does not hold the screen
// point, nullptr when every mask around the node holds it.
const Node* MaskHiding(const Node& node, Vector2 screenPoint);

}  // namespace engine::ui
