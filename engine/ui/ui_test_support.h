// A scene with an overlay canvas covering a 1920 x 1080 screen (world x and y are screen
// pixels), driven by the frame loop with the UI toolkit attached; helpers to place boxes and
// to press, drag and release.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::testing {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::AttachToMainLoop();
    UISystem::AttachToMainLoop();
    canvasNode = Node::Create("Canvas");
    auto* rect = canvasNode->AddComponent<RectTransform>();
    rect->SetSizeDelta({1920, 1080});
    rect->SetAnchoredPosition({960, 540});
    canvas = canvasNode->AddComponent<Canvas>();
  }

  // A node with a rectangle centred at `center` (screen pixels when `parent` is the canvas).
  static Node* Box(Node* parent, const std::string& name, Vector2 center, Vector2 size) {
    Node* node = Node::Create(name, parent);
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    Vector2 origin;
    if (parent == nullptr || parent->GetRectTransform() == nullptr) return node;
    for (Node* n = parent; n; n = n->Parent()) origin += n->LocalPosition().XY();
    rect->SetAnchoredPosition(center - origin);
    return node;
  }
  // A box that takes pointer hits.
  static Image* Target(Node* parent, const std::string& name, Vector2 center, Vector2 size) {
    return Box(parent, name, center, size)->AddComponent<Image>();
  }

  static void Frame(double dt = 1.0 / 60) { MainLoop::Tick(dt); }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  static void Tap(Vector2 p, PointerKind kind = PointerKind::Touch) { Pointer().TapAt(p, kind); }
  // Press at `from`, move in `steps` frames to `to`, release there.
  static void Drag(Vector2 from, Vector2 to, int steps = 4, PointerKind kind = PointerKind::Touch) {
    Pointer().DragAt(from, to, steps, kind);
  }

  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::ui::testing
