// What an event of the UI toolkit carries: the pointer's kind and button, and the data of a
// pointer event as the handlers receive it.
#pragma once

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

namespace engine::ui {

enum class PointerKind { Mouse, Touch };
// The button of a pointer: a touch is always the primary (Left) one; each mouse button is a
// pointer of its own.
enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  Ref<Node> selectedObject;
};

class PointerEventData : public BaseEventData {
 public:
  int pointerId = 0;
  PointerKind kind = PointerKind::Touch;
  InputButton button = InputButton::Left;
  Vector2 position;
  // Movement since the previous event of this pointer, in screen pixels.
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  // The topmost target under the pointer at the last event.
  Ref<Node> pointerCurrentRaycast;
  Ref<Node> pointerEnter;
  Ref<Node> pointerPress;
  Ref<Node> rawPointerPress;
  Ref<Node> pointerDrag;
  bool pressed = false;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  // Screen-space canvases are drawn without a camera here.
  void* pressEventCamera = nullptr;
  void* enterEventCamera = nullptr;
  bool IsTouch() const { return kind == PointerKind::Touch; }
};

}  // namespace engine::ui
