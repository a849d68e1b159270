// Pointer input of the UI toolkit. Tests and the app queue pointer actions (press, move,
// release, wheel at a screen point; touch or mouse) and submits; the Input phase of each frame
// turns the queue into events. A press hits the topmost raycast target under the point; each
// event goes to the nearest handler on the hit node or its ancestors. Its users get the event
// data, the handler interfaces, the touches and the handler lookup with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/input.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/touch.h"

namespace engine::ui {

class Graphic;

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

}  // namespace engine::ui
