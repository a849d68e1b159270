#include "engine/ui/layout_audit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_test_support.h"

namespace engine::ui {
namespace {

class LayoutAuditTest : public testing::UITest {
 protected:
  // A button at `centre`, wired unless told otherwise.
  Button* Control(Node* parent, const std::string& name, Vector2 centre, bool wired = true) {
    auto* button = Target(parent, name, centre, {100, 80})->GetNode()->AddComponent<Button>();
    if (wired) button->onClick.AddListener([] {});
    return button;
  }
};

TEST_F(LayoutAuditTest, NamesEachControlThatAPlayerCannotUse) {
  Control(canvasNode, "Fine", {200, 200});
  Control(canvasNode, "Covered", {400, 200});
  Target(canvasNode, "Lid", {400, 200}, {120, 120});
  Control(canvasNode, "Off", {2000, 200});
  Control(canvasNode, "Unwired", {600, 200}, false);
  // Its own sound is all it does.
  Control(canvasNode, "SoundOnly", {800, 200}, false)->onClick.AddFeedbackListener([] {});
  Control(canvasNode, "Gauge", {1000, 200}, false);
  Control(canvasNode, "Disabled", {1200, 200}, false)->interactable = false;
  Node* locked = Box(canvasNode, "Locked", {1400, 200}, {200, 200});
  locked->AddComponent<CanvasGroup>()->interactable = false;
  Control(locked, "Inside", {1400, 200}, false);
  // Two rows of a list on one spot, and a third apart.
  Node* list = Box(canvasNode, "List", {960, 700}, {800, 400});
  for (Vector2 at : {Vector2{960, 800}, Vector2{960, 800}, Vector2{960, 600}}) Box(list, "Row", at, {800, 100});

  const std::vector<LayoutFault> faults = AuditLayout(*canvasNode, {.inert = {"Gauge"}});
  EXPECT_EQ(faults, (std::vector<LayoutFault>{
                        {"Canvas", "Canvas/Covered", "covered by Canvas/Lid"},
                        {"Canvas", "Canvas/Off", "centre off the screen"},
                        {"Canvas", "Canvas/Unwired", "no action"},
                        {"Canvas", "Canvas/SoundOnly", "no action"},
                        {"Canvas", "Canvas/List/Row", "shares its rectangle with row 0"},
                    }));
}

TEST_F(LayoutAuditTest, PersistentCallsAndValueListenersCountAsActions) {
  Node* host = Box(canvasNode, "Host", {100, 100}, {10, 10});
  auto* slider = Target(canvasNode, "Slider", {300, 300}, {200, 40})->GetNode()->AddComponent<Slider>();
  auto* toggle = Target(canvasNode, "Toggle", {600, 300}, {80, 80})->GetNode()->AddComponent<Toggle>();
  // Editing is an input field's own action.
  Target(canvasNode, "Field", {900, 300}, {200, 60})->GetNode()->AddComponent<InputField>();
  EXPECT_EQ(AuditLayout(*canvasNode).size(), 2u);
  slider->onValueChanged.AddListener([](float) {});
  toggle->onValueChanged.AddPersistentListener(host, &Node::SetActive);
  EXPECT_TRUE(AuditLayout(*canvasNode).empty());
}

TEST_F(LayoutAuditTest, AControlBehindAFullScreenBlockerWaitsAndAPartialCoverIsAFault) {
  Control(canvasNode, "Waiting", {500, 500});
  Node* dialog = Box(canvasNode, "Dialog", {960, 540}, {1920, 1080});
  Image* blocker = Target(dialog, "Blocker", {960, 540}, {1920, 1080});
  Control(dialog, "Close", {960, 540});
  EXPECT_TRUE(AuditLayout(*canvasNode).empty());
  // The dialog's window over the control, on the blocker: still waiting.
  Target(dialog, "Window", {500, 500}, {300, 300});
  EXPECT_TRUE(AuditLayout(*canvasNode).empty());
  blocker->GetNode()->GetRectTransform()->SetSizeDelta({1000, 1000});
  EXPECT_EQ(AuditLayout(*canvasNode),
            (std::vector<LayoutFault>{{"Canvas", "Canvas/Waiting", "covered by Canvas/Dialog/Window"}}));
}

// A dialog's backdrop is pressed beside its window; covered everywhere it is a fault.
TEST_F(LayoutAuditTest, ABackdropUnderItsWindowIsReachableBesideIt) {
  Node* dialog = Box(canvasNode, "Dialog", {960, 540}, {1920, 1080});
  Target(dialog, "Backdrop", {960, 540}, {1920, 1080})->GetNode()->AddComponent<Button>()->onClick.AddListener([] {});
  Image* window = Target(dialog, "Window", {960, 540}, {1200, 700});
  EXPECT_TRUE(AuditLayout(*canvasNode).empty());
  window->GetNode()->GetRectTransform()->SetSizeDelta({1910, 1070});
  EXPECT_EQ(AuditLayout(*canvasNode),
            (std::vector<LayoutFault>{{"Canvas", "Canvas/Dialog/Backdrop", "covered by Canvas/Dialog/Window"}}));
}

}  // namespace
}  // namespace engine::ui
