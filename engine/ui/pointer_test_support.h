// The one pointer driver of the tests: taps, drags and holds at a control's centre (found by
// path, as a player would find it), through the event system, then the fixture's frame step.
// A tap refuses a control that is missing, inactive or not the first hit at its centre, so a
// test never passes over a covered or off-screen control.
//
//   engine::ui::testing::Pointer pointer([this](double dt) { Frames(1, dt); });
//   pointer.Tap("Canvas/List/Row(1)/Plus");
//   pointer.Drag("Canvas/Deck/Card", {400, 0});
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/vector.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_audit.h"

namespace engine::ui::testing {

using engine::ui::CentreOf;
using engine::ui::PathOf;

class Pointer {
 public:
  // Advances the loop by one frame of `dt` seconds.
  using Step = std::function<void(double dt)>;
  static constexpr double kFrame = 1.0 / 60;

  explicit Pointer(Step step = [](double dt) { MainLoop::Tick(dt); }) : _step(std::move(step)) {}

  // The node at `path`: from `base` when given, else a root of a loaded scene first.
  static Node* Find(const std::string& path, const Node* base = nullptr) {
    return base ? base->Find(path) : SceneManager::FindNode(path);
  }

  // A press and release at a screen point, then a frame.
  void TapAt(Vector2 point, PointerKind kind = PointerKind::Touch) {
    LayOut();
    EventSystem::Press(point, kind);
    EventSystem::Release(point, kind);
    _step(kFrame);
  }
  // The same at the centre of a control; false (and a test failure) when it cannot be tapped.
  bool Tap(const Node* node, PointerKind kind = PointerKind::Touch) {
    if (!Reachable(node, "tap")) return false;
    TapAt(CentreOf(*node), kind);
    return true;
  }
  bool Tap(const std::string& path, const Node* base = nullptr) { return Tap(Require(path, base)); }

  // Press at `from`, move in `steps` frames to `to`, release there, a frame after each step.
  void DragAt(Vector2 from, Vector2 to, int steps = 4, PointerKind kind = PointerKind::Touch) {
    LayOut();
    EventSystem::Press(from, kind);
    _step(kFrame);
    for (int i = 1; i <= steps; ++i) {
      EventSystem::Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), kind);
      _step(kFrame);
    }
    EventSystem::Release(to, kind);
    _step(kFrame);
  }
  // A drag from a control's centre by `by` screen pixels.
  bool Drag(const Node* node, Vector2 by, int steps = 4) {
    if (!Reachable(node, "drag")) return false;
    const Vector2 from = CentreOf(*node);
    DragAt(from, from + by, steps);
    return true;
  }
  bool Drag(const std::string& path, Vector2 by, int steps = 4, const Node* base = nullptr) {
    return Drag(Require(path, base), by, steps);
  }

  // A press held for `seconds` of frames, then released.
  void HoldAt(Vector2 point, double seconds, PointerKind kind = PointerKind::Touch) {
    LayOut();
    EventSystem::Press(point, kind);
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) _step(kFrame);
    EventSystem::Release(point, kind);
    _step(kFrame);
  }
  bool Hold(const Node* node, double seconds) {
    if (!Reachable(node, "hold")) return false;
    HoldAt(CentreOf(*node), seconds);
    return true;
  }
  bool Hold(const std::string& path, double seconds, const Node* base = nullptr) {
    return Hold(Require(path, base), seconds);
  }

  // Why the control cannot be pressed at its centre, "" when it can.
  static std::string Unreachable(const Node* node) {
    LayOut();
    return WhyUnreachable(node);
  }

  // The layout passes still pending: the frame that shows the screen to the player has run them,
  // whether or not a fixture attaches the UI system to its loop.
  static void LayOut() { LayoutRebuilder::RebuildMarked(); }

 private:
  Node* Require(const std::string& path, const Node* base) {
    Node* node = Find(path, base);
    if (!node) ADD_FAILURE() << "no active node at " << path;
    return node;
  }
  bool Reachable(const Node* node, const char* what) {
    if (!node) return false;
    const std::string why = Unreachable(node);
    if (why.empty()) return true;
    ADD_FAILURE() << "cannot " << what << " " << PathOf(node) << ": " << why;
    return false;
  }

  Step _step;
};

}  // namespace engine::ui::testing
