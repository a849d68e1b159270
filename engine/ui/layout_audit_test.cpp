#include "engine/ui/layout_audit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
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
  Control(canvasNode, "Disabled", {1200, 200}, false)->interactable = false;
  Node* locked = Box(canvasNode, "Locked", {1400, 200}, {200, 200});
  locked->AddComponent<CanvasGroup>()->interactable = false;
  Control(locked, "Inside", {1400, 200}, false);
  // Two rows of a list on one spot, and a third apart.
  Node* list = Box(canvasNode, "List", {960, 700}, {800, 400});
  for (Vector2 at : {Vector2{960, 800}, Vector2{960, 800}, Vector2{960, 600}}) Box(list, "Row", at, {800, 100});

  const std::vector<LayoutFault> faults = AuditLayout(*canvasNode);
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

// Adds a run-time listener to the button on its node from one of its own callbacks.
class SelfWiring : public CloneableComponent<SelfWiring> {
 public:
  explicit SelfWiring(bool atStart = false) : _atStart(atStart) {}
  void Awake() override {
    if (!_atStart) Wire();
  }
  void Start() override {
    if (_atStart) Wire();
  }

 private:
  void Wire() { GetComponent<Button>()->onClick.AddListener([] {}); }
  bool _atStart;
};

// Only a persistent call survives a copy of the layout, so a run-time listener its builder adds
// is a fault; one a component adds from its own callbacks is added again on each copy.
TEST_F(LayoutAuditTest, ARunTimeListenerAddedByALayoutsBuilderIsAFaultAndOneAComponentAddsIsNot) {
  enum class Wiring { Persistent, InBuilder, InAwake, InStart };
  const std::vector<std::pair<std::string, Wiring>> cases = {
      {"Persistent", Wiring::Persistent},
      {"InBuilder", Wiring::InBuilder},
      {"InAwake", Wiring::InAwake},
      {"InStart", Wiring::InStart},
  };
  SceneManager::RegisterScene("Screen", [&](Scene&) {
    Node* root = Box(nullptr, "Screen", {960, 540}, {1920, 1080});
    root->GetRectTransform()->SetAnchoredPosition({960, 540});
    root->AddComponent<Canvas>();
    float x = 200;
    for (const auto& [name, wiring] : cases) {
      auto* button = Target(root, name, {x += 300, 540}, {100, 80})->GetNode()->AddComponent<Button>();
      switch (wiring) {
        case Wiring::Persistent: button->onClick.AddPersistentListener(root, &Node::SetActive, true); break;
        case Wiring::InBuilder: button->onClick.AddListener([] {}); break;
        case Wiring::InAwake: button->GetNode()->AddComponent<SelfWiring>(false); break;
        case Wiring::InStart: button->GetNode()->AddComponent<SelfWiring>(true); break;
      }
    }
  });
  SceneManager::LoadSceneAsync("Screen");
  Frames(2);
  Node* screen = SceneManager::GetSceneByName("Screen")->RootNodes().front();
  EXPECT_EQ(AuditLayout(*screen), (std::vector<LayoutFault>{
                                      {"Screen", "Screen/InBuilder", "run-time listener on a layout-built control"},
                                  }));
  // Wired at run time by the test's own code, outside any build: no fault.
  Control(canvasNode, "Later", {500, 900});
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

// A list of eight rows 100 high in a masked viewport 200 high, its top at y 640: row i's centre
// stands at y 590 - 100 i until scrolled.
TEST_F(LayoutAuditTest, RowsScrolledOutOfAMaskedViewportAreHiddenUntilScrolledToAndThenAct) {
  Node* view = Target(canvasNode, "View", {960, 540}, {400, 200})->GetNode();
  auto* mask = view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->inertia = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Node* contentNode = Node::Create("Content", view);
  auto* content = contentNode->AddComponent<RectTransform>();
  content->SetAnchorMin({0.5f, 1});
  content->SetAnchorMax({0.5f, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({400, 800});
  scroll->content = content;
  std::vector<int> clicks(8);
  std::vector<Node*> rows;
  for (int i = 0; i < 8; ++i) {
    Node* row = Node::Create("Row", contentNode);
    auto* rect = row->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetSizeDelta({400, 100});
    rect->SetAnchoredPosition({0, -50 - 100.0f * static_cast<float>(i)});
    row->AddComponent<Image>();
    row->AddComponent<Button>()->onClick.AddListener([&clicks, i] { ++clicks[i]; });
    rows.push_back(row);
  }
  // Beside the viewport, outside the content: no scrolling brings it in.
  Control(view, "Bar", {1300, 540});
  Frame();
  // Rows 2-5 lie on the screen below the viewport, rows 6 and 7 below the screen's edge.
  EXPECT_EQ(AuditLayout(*canvasNode),
            (std::vector<LayoutFault>{{"Canvas", "Canvas/View/Bar", "hidden outside Canvas/View"}}));
  EXPECT_EQ(EventSystem::RaycastTop(CentreOf(*rows[3])), nullptr);
  EXPECT_EQ(WhyUnreachable(rows[3]), "hidden outside Canvas/View");
  testing::Pointer().TapAt(CentreOf(*rows[3]));
  EXPECT_EQ(clicks[3], 0);

  // Without the mask the rows below the screen are faults; the ones on it are seen and reachable.
  mask->SetEnabled(false);
  EXPECT_EQ(AuditLayout(*canvasNode), (std::vector<LayoutFault>{
                                          {"Canvas", "Canvas/View", "scroll view without a mask on its viewport"},
                                          {"Canvas", "Canvas/View/Content/Row", "centre off the screen"},
                                          {"Canvas", "Canvas/View/Content/Row", "centre off the screen"},
                                      }));
  mask->SetEnabled(true);

  // Scrolled up by 300 (the first of seven 50-pixel steps passes the threshold), row 3 is in the viewport.
  testing::Pointer().DragAt({960, 500}, {960, 850}, 7);
  ASSERT_FLOAT_EQ(content->AnchoredPosition().y, 300);
  EXPECT_TRUE(testing::Pointer().Tap(rows[3]));
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(EventSystem::RaycastTop(CentreOf(*rows[0])), nullptr);

  // A viewport off the screen hides nothing a player could scroll to.
  view->GetRectTransform()->SetAnchoredPosition({0, -2000});
  const std::vector<LayoutFault> faults = AuditLayout(*canvasNode);
  EXPECT_EQ(faults.size(), 9u);
  for (const LayoutFault& fault : faults) EXPECT_EQ(fault.reason, "centre off the screen");
}

}  // namespace
}  // namespace engine::ui
