// Pointer input of the UI toolkit. Tests and the app queue pointer actions (press, move,
// release, wheel at a screen point; touch or mouse) and submits; the Input phase of each frame
// turns the queue into events. A press hits the topmost raycast target under the point; each
// event goes to the nearest handler on the hit node or its ancestors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/ui/touch.h"

namespace engine::ui {

class Graphic;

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

// Handlers: components that implement one of these receive the event.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};

// Text typed on the keyboard (a device's on-screen one) while the node is selected.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& text) = 0;
};

// A hit-test filter on a graphic's node: false lets the point fall through to what lies below.
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, void* eventCamera) = 0;
};

class EventSystem {
 public:
  // Pointer actions, handled in the next Input phase in the order queued. Touch pointers are
  // fingers (ids from 0); the mouse is one pointer.
  static void Press(Vector2 screenPoint, PointerKind kind = PointerKind::Touch, int fingerId = 0);
  static void Move(Vector2 screenPoint, PointerKind kind = PointerKind::Touch, int fingerId = 0);
  static void Release(Vector2 screenPoint, PointerKind kind = PointerKind::Touch, int fingerId = 0);
  // A mouse button other than the primary one (Left is Press with PointerKind::Mouse); a mouse
  // move moves every button held.
  static void Press(Vector2 screenPoint, InputButton mouseButton);
  static void Release(Vector2 screenPoint, InputButton mouseButton);
  static void Wheel(Vector2 screenPoint, Vector2 scrollDelta);
  // Submit (keyboard or controller) to the selected object.
  static void Submit();
  // Text typed on the keyboard, to the selected object (a tap on an input field selects it).
  static void Type(std::string text);

  // Runs the queued actions now; the Input phase calls it.
  static void ProcessQueued();

  // Every raycast target under the point, topmost first: by canvas sorting order, then
  // hierarchy order (later siblings and children are drawn above). Graphics whose raycast
  // filter refuses are left out.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  static Node* RaycastTop(Vector2 screenPoint);

  static Node* CurrentSelectedGameObject();
  static void SetSelectedGameObject(Node* node);

  // Pixels a press must move before a drag begins.
  static int PixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);

  // Clears queued actions, pointers, touches and the selection.
  static void Reset();
};

// Touches and the multi-touch switch.
class Input {
 public:
  // The fingers on the screen this frame (a lifted finger stays, Ended, until the next frame).
  static std::vector<Touch> touches();
  static int touchCount();
  // When off, a second finger is ignored while one is down.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // The last mouse position.
  static Vector2 mousePosition();
};

// Finds and runs handlers of an event type.
class ExecuteEvents {
 public:
  // The nearest node, this one or an ancestor, with an active handler of type T.
  template <class T>
  static Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
      if (HasHandler<T>(n)) return n;
    }
    return nullptr;
  }
  // Runs every active handler of type T on `node`; false when it has none. A handler may
  // destroy or deactivate objects: the others are checked again before each call.
  template <class T, class Data, class F>
  static bool Execute(Node* node, Data& data, F call) {
    if (!node) return false;
    std::vector<Ref<Component>> found;
    for (T* h : node->GetComponents<T>()) found.emplace_back(dynamic_cast<Component*>(h));
    bool any = false;
    for (const auto& ref : found) {
      Component* c = ref.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      any = true;
      call(*dynamic_cast<T*>(c), data);
    }
    return any;
  }
  // Runs the handlers of the nearest node with one; returns that node.
  template <class T, class Data, class F>
  static Node* ExecuteHierarchy(Node* node, Data& data, F call) {
    Node* target = GetEventHandler<T>(node);
    if (target) Execute<T>(target, data, call);
    return target;
  }

 private:
  template <class T>
  static bool HasHandler(Node* n) {
    for (T* h : n->GetComponents<T>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->IsActiveAndEnabled()) return true;
    }
    return false;
  }
};

}  // namespace engine::ui
