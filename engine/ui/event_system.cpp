/*
 * Records pointer, wheel, submit and text input in a queue and, when ProcessQueued runs, replays
 * it in order as calls on the handler interfaces that nodes implement. Press, move and release
 * look up the frontmost graphic under the point and keep one PointerEventData per finger or mouse
 * button, which carries the hover, press and drag targets from one action to the next. Submit and
 * typed text go to the selected node instead. All of it shares one static EventState, which the
 * Input functions read too. A finger's moves and release do nothing unless its press was accepted
 * first.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "base/reset_registry.h"

namespace engine::ui {
namespace {

enum class ActionType { Press, Move, Release, Wheel, Submit, Type };

// One queued input. The id matters for touches only, scroll for Wheel only and text for Type only;
// Submit and Type carry no meaningful point.
struct Action {
  ActionType type;
  Vector2 point;
  PointerKind kind = PointerKind::Touch;
  int id = 0;
  Vector2 scroll;
  InputButton button = InputButton::Left;
  std::string text = {};
};

constexpr int kMouseId = -1;

// The touches list is what Input reports and still holds fingers that have just lifted, while
// pointers holds the event data used for dispatch, keyed by PointerKey. The data is shared so that
// it outlives its map entry when a handler's call leads to Reset or an erase.
struct EventState {
  std::deque<Action> queue;
  std::map<int, std::shared_ptr<PointerEventData>> pointers;
  std::vector<Touch> touches;
  Ref<Node> selected;
  int dragThreshold = 10;
  bool multiTouch = true;
  Vector2 mouse;
};

// Reset assigns a new value to this same object, so a reference to the state stays good across it,
// but pointers and iterators into its containers do not.
EventState& State() {
  static EventState state;
  return state;
}

// Position of a node in drawing order: scene, root index, then sibling indices down the path.
std::vector<int> HierarchyKey(Node* node) {
  // Indices are collected from the node up to its root, then the scene index, and reversed. A node
  // that is child 1 of root 2 in scene 0 pushes 1, 2, 0 and gets the key {0, 2, 1}. Its parent's
  // key {0, 2} is a prefix and compares lower, which places children in front of their parents.
  std::vector<int> key;
  for (Node* n = node; n; n = n->Parent()) key.push_back(n->GetSiblingIndex());
  const auto scenes = SceneManager::LoadedScenes();
  // Stays -1 for a node whose scene is not among the loaded ones, which sorts it behind all others
  // of the same canvas order.
  int sceneIndex = -1;
  for (int i = 0; i < static_cast<int>(scenes.size()); ++i) {
    if (scenes[i] == node->GetScene()) sceneIndex = i;
  }
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

// Mouse buttons are pointers -1 (primary), -2 and -3.
int PointerKey(PointerKind kind, int id, InputButton button = InputButton::Left) {
  // Touch ids share the map with the mouse buttons, so they must stay clear of -1 to -3. For the
  // mouse the id is ignored and the button alone decides.
  return kind == PointerKind::Mouse ? kMouseId - static_cast<int>(button) : id;
}

// Ended entries are skipped, so an id that lifts and presses again within one batch gets a second
// entry. The result points into the vector: use it before anything adds or removes touches,
// handlers included.
Touch* FindTouch(int id) {
  for (auto& t : State().touches) {
    if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
  }
  return nullptr;
}

// Sends exit to the nodes left and enter to the nodes reached, below their common ancestor.
void HandleEnterExit(PointerEventData& data, Node* target) {
  // Moving from button A to button B in the same panel finds the panel as the common ancestor: A
  // gets exit, B gets enter and the panel gets neither. If either end is null there is no common
  // ancestor and the whole chain up to the root is notified.
  Node* old = data.pointerEnter.Get();
  if (old == target) return;
  Node* common = nullptr;
  if (old && target) {
    for (Node* a = old; a && !common; a = a->Parent()) {
      if (target->IsChildOf(a)) common = a;
    }
  }
  for (Node* n = old; n && n != common; n = n->Parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(n, data, [](IPointerExitHandler& h, PointerEventData& d) {
      h.OnPointerExit(d);
    });
  }
  // Set between the two passes: exit handlers still see the old node here, enter handlers the new
  // one.
  data.pointerEnter = target;
  // The chain is gathered before any handler runs, so a handler that reparents a node does not
  // change who gets enter. The deepest node comes first.
  std::vector<Node*> entered;
  for (Node* n = target; n && n != common; n = n->Parent()) entered.push_back(n);
  for (Node* n : entered) {
    ExecuteEvents::Execute<IPointerEnterHandler>(n, data, [](IPointerEnterHandler& h, PointerEventData& d) {
      h.OnPointerEnter(d);
    });
  }
}

// Enter and exit follow touches and the primary mouse button only: the mouse hovers once.
bool Hovers(const PointerEventData& data) { return data.kind == PointerKind::Touch || data.button == InputButton::Left; }

void DoPress(const Action& a) {
  auto& st = State();
  const int key = PointerKey(a.kind, a.id, a.button);
  if (a.kind == PointerKind::Touch) {
    // A finger already down cannot press again, and with multi-touch off a new finger is refused
    // while another is still down. A refused finger gets no pointer, so its later moves and
    // release are ignored too.
    if (FindTouch(a.id)) return;
    if (!st.multiTouch) {
      for (const auto& t : st.touches) {
        if (t.phase != TouchPhase::Ended) return;
      }
    }
    st.touches.push_back({.fingerId = a.id, .position = a.point, .deltaPosition = {}, .phase = TouchPhase::Began});
  } else {
    st.mouse = a.point;
  }
  auto& slot = st.pointers[key];
  if (!slot) slot = std::make_shared<PointerEventData>();
  // This copy keeps the data alive while handlers run, even if its map entry goes away.
  auto data = slot;
  if (data->pressed) return;
  data->pointerId = key;
  data->kind = a.kind;
  data->button = a.kind == PointerKind::Mouse ? a.button : InputButton::Left;
  data->delta = a.point - data->position;
  if (a.kind == PointerKind::Touch) data->delta = {};
  data->position = a.point;
  data->pressPosition = a.point;
  data->scrollDelta = {};
  data->pressed = true;
  data->eligibleForClick = true;
  data->dragging = false;
  // Restored at each press, before the potential-drag handler below runs, so that a handler such
  // as Slider's can turn it off for this press only.
  data->useDragThreshold = true;
  Node* hit = EventSystem::RaycastTop(a.point);
  data->pointerCurrentRaycast = hit;
  if (Hovers(*data)) HandleEnterExit(*data, hit);

  // A press here only clears a selection that does not belong to the hit node's select handler; it
  // never sets a new one. This happens before the pointer-down handlers, so a selection they make
  // is kept.
  Node* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
  if (selectHandler != st.selected.Get()) EventSystem::SetSelectedGameObject(nullptr);

  Node* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, *data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
  // Without a pointer-down handler the click handler becomes the press target, so a node that
  // handles only clicks can still be clicked on release.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  data->pointerPress = pressed;
  data->rawPointerPress = hit;
  data->clickTime = 0;
  // The drag target is looked up separately from the press target and may be another node, such as
  // a scroll view around a button.
  Node* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  data->pointerDrag = drag;
  if (drag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, *data, [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
  }
}

// Finds the data of the action's pointer, or null for a finger or secondary mouse button that has
// never pressed. The primary button's data is made on demand at the action's point, so its first
// move has a zero delta.
std::shared_ptr<PointerEventData> Pointer(const Action& a) {
  auto& st = State();
  const int key = PointerKey(a.kind, a.id, a.button);
  auto it = st.pointers.find(key);
  if (it == st.pointers.end()) {
    // The primary mouse button's pointer hovers; the others exist only while held.
    if (a.kind != PointerKind::Mouse || a.button != InputButton::Left) return nullptr;
    auto data = std::make_shared<PointerEventData>();
    data->pointerId = key;
    data->kind = PointerKind::Mouse;
    data->position = a.point;
    it = st.pointers.emplace(key, data).first;
  }
  return it->second;
}

void MovePointer(const Action& a, const std::shared_ptr<PointerEventData>& data);

void DoMove(const Action& a) {
  auto& st = State();
  if (a.kind == PointerKind::Touch) {
    Touch* t = FindTouch(a.id);
    if (!t) return;
    t->deltaPosition = a.point - t->position;
    t->position = a.point;
    // A finger that lands and moves in the same batch stays Began, so that code polling the
    // touches afterwards still sees the landing.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (auto data = Pointer(a)) MovePointer(a, data);
    return;
  }
  st.mouse = a.point;
  // One mouse movement drives every button's pointer, since each can hold its own press and drag.
  // Data of a released right or middle button stays in the map, so the pressed test is what keeps
  // it from moving.
  for (InputButton button : {InputButton::Left, InputButton::Right, InputButton::Middle}) {
    Action each = a;
    each.button = button;
    if (auto data = Pointer(each); data && (button == InputButton::Left || data->pressed)) MovePointer(each, data);
  }
}

// Updates position and hover, then starts or continues a drag. The delta must be taken before the
// position is overwritten.
void MovePointer(const Action& a, const std::shared_ptr<PointerEventData>& data) {
  auto& st = State();
  data->delta = a.point - data->position;
  data->position = a.point;
  Node* hit = EventSystem::RaycastTop(a.point);
  data->pointerCurrentRaycast = hit;
  if (Hovers(*data)) HandleEnterExit(*data, hit);
  if (!data->pressed) return;
  Node* drag = data->pointerDrag.Get();
  if (!drag) return;
  if (!data->dragging) {
    const Vector2 d = a.point - data->pressPosition;
    const float threshold = static_cast<float>(st.dragThreshold);
    // Squared lengths avoid a root. With a threshold of 10, a move of (6, 7) gives 85 < 100 and
    // waits, while (6, 8) gives 100 and starts the drag. The distance is measured from the press
    // point, so small moves add up.
    if (data->useDragThreshold && d.x * d.x + d.y * d.y < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, *data,
                                              [](IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); });
    // Set after the begin handler, which therefore still sees false. The same movement goes on to
    // send the first OnDrag.
    data->dragging = true;
  }
  // A drag takes the press away from what was pressed.
  if (data->pointerPress.Get() && data->pointerPress.Get() != data->pointerDrag.Get()) {
    // Dragging a scroll view by a button inside it releases the button here and cancels its click.
    // Clearing the press target keeps the release from sending a second pointer-up. A slider that
    // is both pressed and dragged keeps its press.
    ExecuteEvents::Execute<IPointerUpHandler>(data->pointerPress.Get(), *data,
                                              [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
    data->eligibleForClick = false;
    data->pointerPress = nullptr;
    data->rawPointerPress = nullptr;
  }
  // Read again because the handlers above receive the data by reference and may have changed the
  // target.
  if (Node* target = data->pointerDrag.Get()) {
    ExecuteEvents::Execute<IDragHandler>(target, *data, [](IDragHandler& h, PointerEventData& e) { h.OnDrag(e); });
  }
}

// Ends a press in a fixed order: pointer-up, click, end of drag, then the targets are cleared, so
// the handlers can still read them.
void DoRelease(const Action& a) {
  auto& st = State();
  auto data = Pointer(a);
  if (!data || !data->pressed) return;
  // The release keeps the delta of the last movement, which end-of-drag handlers read.
  if (a.point != data->position) DoMove({ActionType::Move, a.point, a.kind, a.id, {}, a.button});
  Node* hit = data->pointerCurrentRaycast.Get();
  if (Node* pressed = data->pointerPress.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, *data,
                                              [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
  }
  Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  Node* pressed = data->pointerPress.Get();
  // A click needs the release to be over the same click handler that was pressed; pressing one
  // button and releasing over another clicks neither.
  if (pressed && pressed == clickHandler && data->eligibleForClick) {
    ++data->clickCount;
    ExecuteEvents::Execute<IPointerClickHandler>(
        pressed, *data, [](IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); });
  }
  if (Node* drag = data->pointerDrag.Get(); drag && data->dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(drag, *data, [](IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); });
  }
  data->pressed = false;
  data->eligibleForClick = false;
  data->pointerPress = nullptr;
  data->rawPointerPress = nullptr;
  data->pointerDrag = nullptr;
  data->dragging = false;
  if (a.kind == PointerKind::Touch) {
    // A lifted finger leaves what it was over.
    HandleEnterExit(*data, nullptr);
    // Mouse data stays for hovering and later presses, while a finger's goes, so its next press
    // starts from fresh data.
    st.pointers.erase(PointerKey(a.kind, a.id));
    // Looked up only now, after the handlers. The entry stays as Ended until the next
    // ProcessQueued, which gives polling code one chance to see the lift.
    if (Touch* t = FindTouch(a.id)) {
      t->position = a.point;
      t->phase = TouchPhase::Ended;
    }
  }
}

void DoWheel(const Action& a) {
  // Temporary data, so a wheel turn leaves hover, press and the stored mouse position untouched.
  PointerEventData data;
  data.kind = PointerKind::Mouse;
  data.pointerId = kMouseId;
  data.position = a.point;
  data.scrollDelta = a.scroll;
  Node* hit = EventSystem::RaycastTop(a.point);
  data.pointerCurrentRaycast = hit;
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, data, [](IScrollHandler& h, PointerEventData& e) { h.OnScroll(e); });
}

// A finger touches the screen's pixels only: presses and wheels beyond them are dropped.
bool OnScreen(Vector2 p) {
  // The far edges are excluded: on a screen 800 wide, x = 799.5 is on it and x = 800 is not.
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) && p.y < static_cast<float>(Screen::height());
}

// A finger stays on the screen: it moves and lifts at the nearest edge.
Vector2 ClampToScreen(Vector2 p) {
  return {std::clamp(p.x, 0.0f, static_cast<float>(Screen::width())),
          std::clamp(p.y, 0.0f, static_cast<float>(Screen::height()))};
}

void DoSubmit() {
  Node* selected = State().selected.Get();
  if (!selected) return;
  BaseEventData data;
  data.selectedObject = selected;
  ExecuteEvents::Execute<ISubmitHandler>(selected, data, [](ISubmitHandler& h, BaseEventData& e) { h.OnSubmit(e); });
}

// Text is dropped when nothing is selected.
void DoType(const std::string& text) {
  Node* selected = State().selected.Get();
  if (!selected) return;
  ExecuteEvents::Execute<ITextInputHandler>(selected, text, [](ITextInputHandler& h, const std::string& t) { h.OnTextInput(t); });
}

}  // namespace

void EventSystem::Press(Vector2 p, PointerKind kind, int id) { State().queue.push_back({ActionType::Press, p, kind, id, {}}); }
void EventSystem::Move(Vector2 p, PointerKind kind, int id) { State().queue.push_back({ActionType::Move, p, kind, id, {}}); }
void EventSystem::Release(Vector2 p, PointerKind kind, int id) {
  State().queue.push_back({ActionType::Release, p, kind, id, {}});
}
// The mouse-button overloads; the kind-and-id ones above queue a mouse action as the primary
// button.
void EventSystem::Press(Vector2 p, InputButton button) {
  State().queue.push_back({ActionType::Press, p, PointerKind::Mouse, kMouseId, {}, button});
}
void EventSystem::Release(Vector2 p, InputButton button) {
  State().queue.push_back({ActionType::Release, p, PointerKind::Mouse, kMouseId, {}, button});
}
void EventSystem::Wheel(Vector2 p, Vector2 delta) {
  State().queue.push_back({ActionType::Wheel, p, PointerKind::Mouse, kMouseId, delta});
}
// The receiver is the node selected when the action is processed, not when it is queued, so a
// press queued earlier in the batch can change who gets a Submit or Type.
void EventSystem::Submit() { State().queue.push_back({ActionType::Submit, {}, PointerKind::Mouse, 0, {}}); }
void EventSystem::Type(std::string text) {
  State().queue.push_back({ActionType::Type, {}, PointerKind::Mouse, 0, {}, InputButton::Left, std::move(text)});
}

// Each call is one step of touch time: phases from the previous call age first, then the new
// actions set theirs. A finger that presses and lifts within one call is therefore only ever
// polled as Ended.
void EventSystem::ProcessQueued() {
  auto& st = State();
  // Touch phases move on: lifted fingers go, the others rest until they move again.
  std::erase_if(st.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : st.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // The batch is detached first, so actions that handlers queue wait for the next call instead of
  // extending this loop. The clear is needed because a moved-from deque has unspecified contents.
  auto queue = std::move(st.queue);
  st.queue.clear();
  for (Action a : queue) {
    // Nothing presses or scrolls beyond the screen's edges.
    if ((a.type == ActionType::Press || a.type == ActionType::Wheel) && !OnScreen(a.point)) continue;
    // Clamped rather than dropped, so that a press which slides off the screen still gets its
    // release: on a screen 800 wide, x = 950 becomes 800. The loop variable is a copy that can be
    // changed.
    if (a.type == ActionType::Move || a.type == ActionType::Release) a.point = ClampToScreen(a.point);
    switch (a.type) {
      case ActionType::Press:
        DoPress(a);
        break;
      case ActionType::Move:
        DoMove(a);
        break;
      case ActionType::Release:
        DoRelease(a);
        break;
      case ActionType::Wheel:
        DoWheel(a);
        break;
      case ActionType::Submit:
        DoSubmit();
        break;
      case ActionType::Type:
        DoType(a.text);
        break;
    }
  }
}

// Returns every raycast target under the point whose canvas is active, frontmost first.
std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
  struct Hit {
    Graphic* graphic;
    int order;
    std::vector<int> key;
  };
  std::vector<Hit> hits;
  for (Graphic* g : Graphic::ActiveGraphics()) {
    if (!g->raycastTarget) continue;
    Canvas* canvas = g->canvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    if (!g->Raycast(screenPoint, nullptr)) continue;
    hits.push_back({g, canvas->EffectiveSortingOrder(), HierarchyKey(g->GetNode())});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    // The higher canvas order wins, then the later position in the hierarchy. Graphics on the same
    // node tie on both, and the stable sort keeps them in the order ActiveGraphics gave.
    if (a.order != b.order) return a.order > b.order;
    return a.key > b.key;
  });
  std::vector<Graphic*> out;
  for (const auto& h : hits) out.push_back(h.graphic);
  return out;
}

// Null when nothing is hit. Each call tests and sorts all active graphics anew.
Node* EventSystem::RaycastTop(Vector2 screenPoint) {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front()->GetNode();
}

Node* EventSystem::CurrentSelectedGameObject() { return State().selected.Get(); }

void EventSystem::SetSelectedGameObject(Node* node) {
  auto& st = State();
  Node* old = st.selected.Get();
  // Selecting the current node again sends no events.
  if (old == node) return;
  BaseEventData data;
  if (old) {
    data.selectedObject = old;
    ExecuteEvents::Execute<IDeselectHandler>(old, data, [](IDeselectHandler& h, BaseEventData& e) { h.OnDeselect(e); });
  }
  // Changed between the two events: a deselect handler still finds the old node as the current
  // selection, a select handler already finds the new one. Passing null only deselects.
  st.selected = node;
  if (node) {
    data.selectedObject = node;
    ExecuteEvents::Execute<ISelectHandler>(node, data, [](ISelectHandler& h, BaseEventData& e) { h.OnSelect(e); });
  }
}

int EventSystem::PixelDragThreshold() { return State().dragThreshold; }
// Zero makes the first movement after a press start the drag.
void EventSystem::SetPixelDragThreshold(int pixels) { State().dragThreshold = pixels; }

// Drops the queue, pointers, touches and selection without sending exit, up or deselect events,
// and restores the default threshold and multi-touch setting.
void EventSystem::Reset() { State() = EventState(); }

// A copy, including fingers lifted during the last ProcessQueued; touchCount counts those as well.
std::vector<Touch> Input::touches() { return State().touches; }
int Input::touchCount() { return static_cast<int>(State().touches.size()); }
bool Input::multiTouchEnabled() { return State().multiTouch; }
// Turning it off does not lift fingers already down; it only refuses new ones.
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
Vector2 Input::mousePosition() { return State().mouse; }

}  // namespace engine::ui

// Static state this file owns, reset by the test environment after each test.
namespace {
// Nothing reads the constant; its initialiser registers the reset during static initialisation.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "EventSystem", [] { ::engine::ui::EventSystem::Reset(); });
}  // namespace
