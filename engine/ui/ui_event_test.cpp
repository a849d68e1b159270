/*
 * Taps real controls through the pointer driver to check how persistent calls and run-time
 * listeners of an event behave. RowTarget methods write to a log shared by the whole test, so one
 * comparison shows which object was called, with what argument and in what order. The tests cover
 * copies made by Instantiate, targets and arguments that were destroyed, and the driver's own
 * refusal to tap what a pointer could not reach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::Pointer;
using testing::UITest;

// A row's own component: its taps are written to a shared log under the row's name.
class RowTarget : public CloneableComponent<RowTarget> {
 public:
  // Must be set before a call arrives, since the methods write through it without a check.
  std::vector<std::string>* log = nullptr;
  void Tapped() { log->push_back(GetNode()->Name()); }
  void Picked(int index) { log->push_back(GetNode()->Name() + ":" + std::to_string(index)); }
  void Saw(Node* node) { log->push_back(GetNode()->Name() + " saw " + node->Name()); }
  void Changed(bool on) { log->push_back(GetNode()->Name() + (on ? ":on" : ":off")); }
  // The event leaves this task to run on its own. Its entry is still expected between those of the
  // calls before and after it, so the body has to finish before the next call starts.
  Task<void> TappedAsync() {
    log->push_back(GetNode()->Name() + ":async");
    co_return;
  }
};

class UIEventTest : public UITest {};

// A row template with a button wired to the row's component, copied twice below a list.
TEST_F(UIEventTest, PersistentCallsFollowEveryCopyAndRunTimeListenersStayBehind) {
  std::vector<std::string> log;
  Node* outside = Node::Create("Screen", canvasNode);
  auto* screen = outside->AddComponent<RowTarget>();
  screen->log = &log;

  Node* list = Box(canvasNode, "List", {960, 540}, {600, 600});
  Node* row = Box(list, "Row", {960, 740}, {600, 100});
  auto* target = row->AddComponent<RowTarget>();
  target->log = &log;
  auto* button = Target(row, "Button", {960, 740}, {200, 80})->GetNode()->AddComponent<Button>();
  button->onClick.AddPersistentListener(target, &RowTarget::Tapped);
  button->onClick.AddPersistentListener(target, &RowTarget::Picked, 7);
  button->onClick.AddPersistentListener(screen, &RowTarget::Tapped);
  button->onClick.AddPersistentListener(target, &RowTarget::TappedAsync);
  // The row is an object argument here, so it is remapped like a target: tapping Row1's button
  // logs "Screen saw Row1", while the screen, outside the copied row, stays the same object.
  button->onClick.AddPersistentListener(screen, &RowTarget::Saw, row);
  int runTime = 0;
  button->onClick.AddListener([&] { ++runTime; });

  for (int i = 1; i <= 2; ++i) {
    Node* copy = Node::Instantiate(*row, list);
    copy->SetName("Row" + std::to_string(i));
    copy->GetComponent<RowTarget>()->log = &log;
    // The copies sit 150 and 300 below the template, which keeps the 80 high buttons apart so that
    // a tap reaches the intended one.
    copy->GetRectTransform()->SetAnchoredPosition(row->GetRectTransform()->AnchoredPosition() + Vector2{0, -150.0f * i});
  }
  Frame();

  Pointer pointer;
  for (const char* path : {"Canvas/List/Row2/Button", "Canvas/List/Row1/Button", "Canvas/List/Row/Button"}) {
    log.clear();
    ASSERT_TRUE(pointer.Tap(path));
    const std::string name = Pointer::Find(path)->Parent()->Name();
    // The row's own calls go to the copy; the screen outside the row is shared.
    EXPECT_EQ(log, (std::vector<std::string>{name, name + ":7", "Screen", name + ":async", "Screen saw " + name}))
        << path;
  }
  // Three buttons were tapped, but the run-time listener exists on the template's button alone.
  EXPECT_EQ(runTime, 1);
  Button* copied = Pointer::Find("Canvas/List/Row1/Button")->GetComponent<Button>();
  EXPECT_EQ(copied->onClick.GetPersistentEventCount(), 5);
  EXPECT_EQ(copied->onClick.ListenerCount(), 0);
}

TEST_F(UIEventTest, EventArgumentsReachMethodsThatTakeThemAndGoneTargetsAreSkipped) {
  std::vector<std::string> log;
  Node* node = Target(canvasNode, "Switch", {300, 300}, {100, 100})->GetNode();
  auto* target = node->AddComponent<RowTarget>();
  target->log = &log;
  auto* toggle = node->AddComponent<Toggle>();
  // Changed takes the toggle's bool and Tapped takes nothing; the event picks the matching way to
  // call when the listener is added.
  toggle->onValueChanged.AddPersistentListener(target, &RowTarget::Changed);
  toggle->onValueChanged.AddPersistentListener(target, &RowTarget::Tapped);
  Node* panel = Node::Create("Panel", canvasNode);
  toggle->onValueChanged.AddPersistentListener(panel, &Node::SetActive);

  Pointer pointer;
  pointer.Tap(node);
  EXPECT_EQ(log, (std::vector<std::string>{"Switch:on", "Switch"}));
  EXPECT_TRUE(panel->ActiveSelf());
  pointer.Tap(node);
  // The second tap turns the toggle off and passes false to SetActive, which hides the panel.
  EXPECT_FALSE(panel->ActiveSelf());

  Node* seen = Node::Create("Seen", canvasNode);
  toggle->onValueChanged.AddPersistentListener(target, &RowTarget::Saw, seen);
  Object::DestroyImmediate(seen);
  Object::DestroyImmediate(panel);
  log.clear();
  pointer.Tap(node);
  // Two calls are skipped for different reasons: SetActive has lost its target, and Saw has lost
  // its argument although its target is alive.
  EXPECT_EQ(log, (std::vector<std::string>{"Switch:on", "Switch"}));
  EXPECT_EQ(toggle->onValueChanged.GetPersistentTarget(2), nullptr);
  // Removing the run-time listeners leaves the layout's calls.
  toggle->onValueChanged.RemoveAllListeners();
  // Calls with a destroyed target or argument still count: Changed, Tapped, SetActive and Saw make
  // 4. Index 2 above was SetActive's entry, kept with a null target.
  EXPECT_EQ(toggle->onValueChanged.GetPersistentEventCount(), 4);
}

TEST_F(UIEventTest, TheDriverRefusesACoveredOrOffScreenControl) {
  Node* under = Target(canvasNode, "Under", {500, 500}, {100, 100})->GetNode();
  under->AddComponent<Button>();
  // Added later at the same centre and 120 wide against 100, so it hides the whole of "Under".
  Target(canvasNode, "Over", {500, 500}, {120, 120});
  Node* off = Target(canvasNode, "Off", {2000, 500}, {100, 100})->GetNode();
  EXPECT_EQ(Pointer::Unreachable(under), "covered by Canvas/Over");
  EXPECT_EQ(Pointer::Unreachable(off), "centre off the screen");
  EXPECT_EQ(Pointer::Unreachable(Node::Create("Bare", canvasNode)), "nothing takes a hit at its centre");
  EXPECT_EQ(Pointer::Unreachable(Pointer::Find("Canvas/Over")), "");
}

}  // namespace
}  // namespace engine::ui
