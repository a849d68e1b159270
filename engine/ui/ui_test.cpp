/*
 * Drives the UI toolkit with simulated pointer, wheel and keyboard input and checks what controls,
 * meshes and layout make of it. Events are queued in screen coordinates and take effect when the
 * fixture runs a frame, so the tests step frames between input and check. Recorder components
 * write the events they receive to the fixture's log, where the exact order is the point of the
 * comparison. Later tests work on scroll views, sliders, toggles, tints, mesh building, layout
 * passes and reading pixels from the screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/media/graphics.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/screen_image.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::UITest;

// Records every pointer event it receives as "name:Event".
class Recorder : public CloneableComponent<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler,
                 public ISelectHandler,
                 public ISubmitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  // Kept apart from the log, so a test can check how far the last drag event moved as well as that
  // it came.
  Vector2 lastDelta;
  void OnPointerDown(PointerEventData&) override { Add("Down"); }
  void OnPointerUp(PointerEventData&) override { Add("Up"); }
  void OnPointerClick(PointerEventData&) override { Add("Click"); }
  void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
  void OnPointerExit(PointerEventData&) override { Add("Exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
  void OnDrag(PointerEventData& e) override {
    lastDelta = e.delta;
    Add("Drag");
  }
  void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }
  void OnScroll(PointerEventData&) override { Add("Scroll"); }
  void OnSelect(BaseEventData&) override { Add("Select"); }
  void OnSubmit(BaseEventData&) override { Add("Submit"); }

 private:
  void Add(const std::string& e) { log->push_back(GetNode()->Name() + ":" + e); }
};

// Records taps only.
class TapRecorder : public CloneableComponent<TapRecorder>,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back("Button:Down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back("Button:Up"); }
  void OnPointerClick(PointerEventData&) override { log->push_back("Button:Click"); }
};

// Turns down every hit, which takes the graphic on its node out of raycasts while it stays visible
// and active.
class Refuse : public CloneableComponent<Refuse>, public IRaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2, void*) override { return false; }
};

class PointerTest : public UITest {
 protected:
  // Attaches the log together with the recorder, which writes through the pointer without checking
  // it.
  Recorder* Record(Node* node) {
    auto* r = node->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  std::vector<std::string> log;
};

TEST_F(PointerTest, EventsGoToTheNearestHandlerAndAClickNeedsTheReleaseOverThePress) {
  Node* panel = Box(canvasNode, "Panel", {500, 500}, {400, 400});
  Record(panel);
  // The icon takes the hit but handles no events, so they climb to the panel. That is why the log
  // below names the panel and not the icon.
  Target(panel, "Icon", {500, 500}, {100, 100});
  Node* other = Target(canvasNode, "Other", {1500, 500}, {100, 100})->GetNode();
  Record(other);

  Tap({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"Panel:Enter", "Panel:Down", "Panel:Up", "Panel:Click", "Panel:Exit"}));

  log.clear();
  // Both events are handled in the one Frame below. The release lies 1000 pixels from the press,
  // so it first counts as a move, giving the exit, the enter and the drag, and then as the lift.
  EventSystem::Press({500, 500}, PointerKind::Mouse);
  EventSystem::Release({1500, 500}, PointerKind::Mouse);
  Frame();
  // A mouse keeps hovering where it was released; the pressed object gets the up, nobody clicks.
  // The move on release drags the panel.
  EXPECT_EQ(log, (std::vector<std::string>{"Panel:Enter", "Panel:Down", "Panel:Exit", "Other:Enter", "Panel:BeginDrag",
                                           "Panel:Drag", "Panel:Up", "Panel:EndDrag"}));
}

TEST_F(PointerTest, ADragBeginsPastTheThresholdAndTakesThePressAway) {
  Node* list = Box(canvasNode, "List", {500, 500}, {600, 600});
  Recorder* dragger = Record(list);
  Node* button = Target(list, "Button", {500, 500}, {100, 100})->GetNode();
  button->AddComponent<Button>();
  int clicks = 0;
  button->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // TapRecorder handles presses but no drags, so the press stays with the button while enter and
  // drag events go up to the list's Recorder.
  button->AddComponent<TapRecorder>()->log = &log;

  EventSystem::Press({500, 500});
  EventSystem::Move({505, 500});
  Frame();
  // A move of 5 pixels stays under the drag threshold, so there is no BeginDrag yet and the button
  // still holds the press.
  EXPECT_EQ(log, (std::vector<std::string>{"List:Enter", "Button:Down"}));
  EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), button);
  log.clear();
  EventSystem::Move({530, 490});
  Frame();
  // The button gets its Up as soon as the drag begins, not at the release.
  EXPECT_EQ(log, (std::vector<std::string>{"List:BeginDrag", "Button:Up", "List:Drag"}));
  // The delta counts from the last handled position, 505 to 530 and 500 to 490, not from the press
  // at 500.
  EXPECT_EQ(dragger->lastDelta, (Vector2{25, -10}));
  log.clear();
  EventSystem::Release({530, 490});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"List:EndDrag", "List:Exit"}));
  // The release at 530 is still over the button, which spans 450 to 550, so it is the drag and not
  // the position that prevents the click.
  EXPECT_EQ(clicks, 0);
}


TEST_F(PointerTest, NothingPressesBeyondTheScreenAndADragStopsAtItsEdge) {
  // A target that reaches past the right edge: only its part on the screen can be pressed.
  Node* wide = Target(canvasNode, "Wide", {1900, 540}, {400, 200})->GetNode();
  Recorder* recorder = Record(wide);
  int clicks = 0;
  wide->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // The first point lies inside the target, which spans 1700 to 2100, but past the 1920 wide
  // screen, so the screen's edge is what has to stop it.
  for (Vector2 outside : {Vector2{2000, 540}, Vector2{-1, 540}, Vector2{1000, 1081}, Vector2{1000, -5}}) {
    Tap(outside);
    EventSystem::Wheel(outside, {0, 1});
    Frame();
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Input::touchCount(), 0);

  Tap({1910, 540});
  EXPECT_EQ(clicks, 1);
  log.clear();
  EventSystem::Press({1800, 540});
  Frame();
  EventSystem::Move({2300, 540});
  Frame();
  // The move to 2300 is held at the screen's edge, so the drag covers 1920 - 1800 = 120.
  EXPECT_EQ(recorder->lastDelta, (Vector2{120, 0}));
  EXPECT_EQ(Input::touches().at(0).position, (Vector2{1920, 540}));
  EventSystem::Release({2400, 700});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);  // lifted at the edge, gone next frame
  // Each axis is limited separately: x is held at 1920 while y follows the release to 700.
  EXPECT_EQ(Input::touches().at(0).position, (Vector2{1920, 700}));
  EXPECT_EQ(log.back(), "Wide:EndDrag");
}
TEST_F(PointerTest, TheTopmostTargetFollowsSortingOrderThenHierarchyAndSkipsRefusals) {
  Node* below = Target(canvasNode, "Below", {500, 500}, {200, 200})->GetNode();
  Node* above = Target(canvasNode, "Above", {500, 500}, {200, 200})->GetNode();
  // Both targets cover the point on the same canvas, so the later sibling is on top.
  EXPECT_EQ(EventSystem::RaycastTop({500, 500}), above);
  EXPECT_EQ(EventSystem::RaycastAll({500, 500}).size(), 2u);

  above->AddComponent<Refuse>();
  EXPECT_EQ(EventSystem::RaycastTop({500, 500}), below);

  Node* overlay = Box(nullptr, "Overlay", {}, {});
  overlay->GetRectTransform()->SetSizeDelta({1920, 1080});
  overlay->GetRectTransform()->SetAnchoredPosition({960, 540});
  // The higher sorting order has to outweigh the hierarchy, since the overlay is moved to the
  // front of the scene's order below.
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  Node* popup = Target(overlay, "Popup", {500, 500}, {50, 50})->GetNode();
  // The overlay canvas comes first in the scene yet draws above.
  overlay->SetSiblingIndex(0);
  EXPECT_EQ(EventSystem::RaycastTop({500, 500}), popup);

  popup->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(EventSystem::RaycastTop({500, 500}), below);
  below->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // Popup, Above and Below are now out of play by three different means: its own raycastTarget
  // flag, a raycast filter and a canvas group.
  EXPECT_EQ(EventSystem::RaycastTop({500, 500}), nullptr);
  EXPECT_EQ(EventSystem::RaycastTop({700, 700}), nullptr);
}

TEST_F(PointerTest, OnlyTouchesMakeTouchesAndMultiTouchOffIgnoresASecondFinger) {
  Record(Target(canvasNode, "A", {500, 500}, {200, 200})->GetNode());
  EventSystem::Press({500, 500}, PointerKind::Mouse);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EventSystem::Release({500, 500}, PointerKind::Mouse);
  EventSystem::Press({500, 500}, PointerKind::Touch, 0);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
  Frame();
  // A finger that is held without moving goes from Began to Stationary on the next frame.
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);

  Input::SetMultiTouchEnabled(false);
  log.clear();
  // Finger 0 is still down, so with multi-touch off this finger is dropped entirely: it makes no
  // touch and sends no events. The touch that was there before stays alive.
  EventSystem::Press({510, 510}, PointerKind::Touch, 1);
  EventSystem::Release({510, 510}, PointerKind::Touch, 1);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(log.empty());

  EventSystem::Release({500, 500}, PointerKind::Touch, 0);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // A lifted finger remains readable for one frame as Ended, so code that polls touches can see
  // the release, and it is gone the frame after.
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PointerTest, WheelGoesUnderThePointerAndSubmitToTheSelection) {
  Node* field = Target(canvasNode, "Field", {500, 500}, {200, 200})->GetNode();
  Record(field);
  EventSystem::Wheel({500, 500}, {0, 1});
  Frame();
  Tap({500, 500});
  // The recorder handles Select, yet the tap selected nothing: having that handler is not enough
  // for a press to select the node, as it does with a Button.
  EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
  EventSystem::SetSelectedGameObject(field);
  EventSystem::Submit();
  Frame();
  // Scroll comes without an Enter before it, so turning the wheel does not make the pointer hover.
  EXPECT_EQ(log, (std::vector<std::string>{"Field:Scroll", "Field:Enter", "Field:Down", "Field:Up", "Field:Click",
                                           "Field:Exit", "Field:Select", "Field:Submit"}));
  // Pressing elsewhere drops the selection.
  Target(canvasNode, "Elsewhere", {1000, 500}, {100, 100});
  Tap({1000, 500});
  EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
}

// A tap selects an input field; what is typed then goes into it, and nowhere once the
// selection is gone or the field refuses input.
TEST_F(PointerTest, TypingEditsTheInputFieldATapSelected) {
  auto* name = Target(canvasNode, "Name", {500, 500}, {300, 80})->GetNode()->AddComponent<InputField>();
  auto* password = Target(canvasNode, "Password", {500, 300}, {300, 80})->GetNode()->AddComponent<InputField>();
  password->contentType = InputField::ContentType::Password;
  Target(canvasNode, "Elsewhere", {1200, 500}, {100, 100});
  std::vector<std::string> changes;
  name->onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });

  Tap({500, 500});
  EventSystem::Type("ab");
  EventSystem::Type("c");
  Frame();
  EXPECT_EQ(name->Text(), "abc");
  // One Type call gives one change carrying the field's full text, however many characters were
  // typed.
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
  Tap({500, 300});
  EventSystem::Type("pw");
  Frame();
  EXPECT_EQ(password->Text(), "pw");
  EXPECT_EQ(password->DisplayText(), "**");
  EXPECT_EQ(name->Text(), "abc");

  // This tap takes the selection away from the password field, so "x" has nowhere to go. The
  // second half selects the field from code while it is not interactable, and there "y" is refused
  // by the field itself.
  Tap({1200, 500});
  EventSystem::Type("x");
  Frame();
  password->interactable = false;
  EventSystem::SetSelectedGameObject(password->GetNode());
  EventSystem::Type("y");
  Frame();
  EXPECT_EQ(name->Text(), "abc");
  EXPECT_EQ(password->Text(), "pw");
}

TEST_F(PointerTest, ScreenPointsMapToLocalRectanglePointsAndTheScreenSizeIsSettable) {
  Screen::SetSize(1280, 720);
  EXPECT_EQ(Screen::width(), 1280);
  Node* box = Box(canvasNode, "Box", {300, 200}, {100, 50});
  // With the pivot in the lower left corner, the node's position is the point that local
  // coordinates are measured from, which makes the expected values plain differences.
  box->GetRectTransform()->SetPivot({0, 0});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box->GetRectTransform(), {310, 205}, nullptr,
                                                                       local));
  const Vector2 origin = box->Position().XY();
  EXPECT_FLOAT_EQ(local.x, 310 - origin.x);
  EXPECT_FLOAT_EQ(local.y, 205 - origin.y);
  // Local points are in the box's own units, so doubling its scale halves the same offset on the
  // screen.
  box->SetLocalScale({2, 2, 1});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box->GetRectTransform(), {310, 205}, nullptr,
                                                                       local));
  EXPECT_FLOAT_EQ(local.x, (310 - origin.x) / 2);
}

// --- controls ---

class ScrollTest : public UITest {
 protected:
  // A vertical view of 400 x 400 at (500, 500) whose content is `contentHeight` tall, top aligned.
  void Make(float contentHeight, ScrollRect::MovementType type) {
    Node* node = Target(canvasNode, "Scroll", {500, 500}, {400, 400})->GetNode();
    scroll = node->AddComponent<ScrollRect>();
    Node* contentNode = Node::Create("Content", node);
    content = contentNode->AddComponent<RectTransform>();
    // Anchors and pivot at the top centre make the anchored y 0 at the top of the content. It
    // grows as the content moves up, to 1000 - 400 = 600 at the bottom for the height used below.
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({400, contentHeight});
    scroll->content = content;
    scroll->movementType = type;
    bar = Node::Create("Bar", node)->AddComponent<Scrollbar>();
    scroll->verticalScrollbar = bar;
    Frame();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
};

TEST_F(ScrollTest, AClampedViewNeverMovesPastItsEdges) {
  Make(1000, ScrollRect::MovementType::Clamped);
  scroll->inertia = false;
  Drag({500, 500}, {500, 300});  // pulls the content down past its top
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
  // The drag starts where it passed the threshold, on its first 50-pixel step.
  Drag({500, 300}, {500, 500});
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 150);
  // The normalized position runs from 1 at the top to 0 at the bottom, so 150 of the 600 hidden
  // pixels gives 0.75.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 150.0f / 600, 1e-4);
  // The bar shows the visible share of the content, 400 / 1000.
  EXPECT_NEAR(bar->size(), 0.4f, 1e-4);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 600);
}

TEST_F(ScrollTest, AnElasticViewSpringsBackAndInertiaCarriesOnUntilStopped) {
  Make(1000, ScrollRect::MovementType::Elastic);
  scroll->inertia = false;
  Drag({500, 500}, {500, 300});
  const float pulled = content->AnchoredPosition().y;
  EXPECT_LT(pulled, 0);
  // The content went past its top edge by less than the finger's 200 pixels, which shows the
  // resistance.
  EXPECT_GT(pulled, -200);  // rubber band
  // Gives the spring enough frames to bring the content back; the check allows it half a pixel of
  // rest.
  Frames(120);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5);

  scroll->inertia = true;
  EventSystem::Press({500, 300});
  Frame();
  // Running a frame after each 20 pixel step gives the view a steady speed to carry on with. The
  // content moves up into its 0 to 600 range here, so what follows the release is inertia and not
  // the spring.
  for (int i = 1; i <= 4; ++i) {
    EventSystem::Move({500, 300.0f + 20 * i});
    Frame();
  }
  EventSystem::Release({500, 380});
  Frame();
  const float released = content->AnchoredPosition().y;
  Frames(3);
  EXPECT_GT(content->AnchoredPosition().y, released);
  EXPECT_GT(scroll->velocity().y, 0);
  // Inertia stays switched on, so the standstill checked below comes from this call dropping the
  // speed.
  scroll->StopMovement();
  const float stopped = content->AnchoredPosition().y;
  Frames(3);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, stopped);
}

TEST_F(ScrollTest, WheelScrollsByItsSensitivity) {
  Make(1000, ScrollRect::MovementType::Clamped);
  scroll->scrollSensitivity = 30;
  EventSystem::Wheel({500, 500}, {0, -2});
  Frame();
  // Two notches at a sensitivity of 30 make 60. A negative wheel step moves the content up,
  // towards its end.
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 60);
}

// Shows that a subclass can add to the slider's handling of the release. The base method runs
// first, so the slider has finished its own work when the count goes up.
class SliderProbe : public CloneableComponent<SliderProbe, Slider> {
 public:
  int ups = 0;
  void OnPointerUp(PointerEventData& e) override {
    Slider::OnPointerUp(e);
    ++ups;
  }
};

TEST_F(PointerTest, ASliderFollowsThePressAndTellsOfTheRelease) {
  Node* node = Target(canvasNode, "Slider", {500, 500}, {200, 20})->GetNode();
  auto* slider = node->AddComponent<SliderProbe>();
  slider->SetMaxValue(10);
  slider->targetGraphic = node->GetComponent<Image>();
  EventSystem::Press({450, 500});
  Frame();
  // The slider spans 400 to 600 on the screen, so a press at 450 is a quarter of the way: 0.25 *
  // 10 = 2.5. The value jumps to the press without waiting for a drag.
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  EventSystem::Move({550, 500});
  Frame();
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
  EventSystem::Release({550, 500});
  Frame();
  EXPECT_EQ(slider->ups, 1);
  slider->interactable = false;
  // A tap at the left end would set the value to 0 if the slider still took input.
  Tap({400, 500});
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
}

TEST_F(PointerTest, ASlidersFillSpansTheValuesFractionOfItsArea) {
  Node* node = Target(canvasNode, "Slider", {500, 500}, {200, 20})->GetNode();
  auto* fill = Node::Create("Fill", node)->AddComponent<RectTransform>();
  // With no size of its own, the fill gets its extent entirely from the anchors that the slider
  // moves.
  fill->SetSizeDelta({0, 0});
  auto* slider = node->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->SetMinValue(10);
  slider->SetMaxValue(20);
  slider->SetValue(12.5f);
  // (12.5 - 10) / (20 - 10) is a quarter of the 200 wide area. With the maximum at 15 the same
  // value is half of the range, hence 100 below.
  EXPECT_FLOAT_EQ(fill->RectSize().x, 50);
  EXPECT_FLOAT_EQ(fill->RectSize().y, 20);
  slider->SetMaxValue(15);  // a new range moves the fill with the same value
  EXPECT_FLOAT_EQ(fill->RectSize().x, 100);
  slider->SetMinValue(15);  // an empty range shows no fill
  EXPECT_FLOAT_EQ(fill->RectSize().x, 0);
}

TEST_F(PointerTest, ButtonsClickAndSubmitAndTogglesFlipOnlyWhenInteractable) {
  Node* b = Target(canvasNode, "B", {300, 300}, {100, 100})->GetNode();
  auto* button = b->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap({300, 300});
  EventSystem::Submit();  // the press selected it
  Frame();
  // One click from the tap and one from Submit, which goes to the selected button.
  EXPECT_EQ(clicks, 2);
  button->interactable = false;
  Tap({300, 300});
  EXPECT_EQ(clicks, 2);

  auto* toggle = Target(canvasNode, "T", {800, 300}, {100, 100})->GetNode()->AddComponent<Toggle>();
  Tap({800, 300});
  EXPECT_TRUE(toggle->IsOn());
  // The toggle's own flag is still true; a canvas group on its node is enough to block the tap.
  toggle->GetNode()->AddComponent<CanvasGroup>()->interactable = false;
  Tap({800, 300});
  EXPECT_TRUE(toggle->IsOn());
}

TEST_F(PointerTest, AColourTintedButtonShowsItsStateOnItsGraphicAndAnUntintedOneKeepsItsColour) {
  auto* picture = Target(canvasNode, "B", {300, 300}, {100, 100});
  auto* button = picture->GetNode()->AddComponent<Button>();
  button->targetGraphic = picture;
  button->transition = Selectable::Transition::ColorTint;
  button->colors.normalColor = Color{0.5f, 0.5f, 0.5f, 1};
  button->colors.highlightedColor = Color{0.6f, 0.6f, 0.6f, 1};
  button->colors.pressedColor = Color{0.7f, 0.7f, 0.7f, 1};
  button->colors.disabledColor = Color{0.8f, 0.8f, 0.8f, 0.5f};
  struct Step {
    const char* what;
    std::function<void()> act;
    Color shown;
  };
  // Each step starts from the state the one before it left, so the order matters. Sliding off a
  // held button shows the normal colour, and coming back shows the pressed one again without a new
  // press, because the button of the mouse is still down.
  const std::vector<Step> steps = {
      {"laid out", [&] { button->DoStateTransition(); }, {0.5f, 0.5f, 0.5f, 1}},
      {"a mouse over it", [] { EventSystem::Move({300, 300}, PointerKind::Mouse); }, {0.6f, 0.6f, 0.6f, 1}},
      {"pressed", [] { EventSystem::Press({300, 300}, PointerKind::Mouse); }, {0.7f, 0.7f, 0.7f, 1}},
      {"slid off while pressed", [] { EventSystem::Move({600, 600}, PointerKind::Mouse); }, {0.5f, 0.5f, 0.5f, 1}},
      {"back on", [] { EventSystem::Move({300, 300}, PointerKind::Mouse); }, {0.7f, 0.7f, 0.7f, 1}},
      {"released over it", [] { EventSystem::Release({300, 300}, PointerKind::Mouse); }, {0.6f, 0.6f, 0.6f, 1}},
      {"disabled", [&] { button->SetInteractable(false); }, {0.8f, 0.8f, 0.8f, 0.5f}},
      {"a touch tap while disabled", [&] { Tap({300, 300}); }, {0.8f, 0.8f, 0.8f, 0.5f}},
      {"enabled again, the mouse gone", [&] {
         // The mouse leaves before the button is enabled, so the state shown afterwards is normal
         // and not highlighted.
         EventSystem::Move({600, 600}, PointerKind::Mouse);
         button->SetInteractable(true);
       }, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Handles the queued input, so that the state change has reached the graphic before its colour
    // is read.
    Frame();
    EXPECT_TRUE(ColorsEqual(picture->color, step.shown));
  }
  // The multiplier brightens the state's colour, never past white.
  button->colors.colorMultiplier = 4;
  // The button is back in its normal state, so 0.5 * 4 = 2 is cut to 1 in each colour channel, and
  // alpha is held at 1 too.
  button->DoStateTransition();
  EXPECT_TRUE(ColorsEqual(picture->color, Color{1, 1, 1, 1}));

  // A copy keeps the transition; a button without one leaves its graphic's colour alone.
  Node* copy = Node::Instantiate(*picture->GetNode(), canvasNode);
  EXPECT_EQ(copy->GetComponent<Button>()->transition, Selectable::Transition::ColorTint);
  auto* plain = Target(canvasNode, "Plain", {800, 300}, {100, 100});
  plain->color = Color{0, 0, 0, 0.5f};
  auto* untinted = plain->GetNode()->AddComponent<Button>();
  untinted->targetGraphic = plain;
  // Disabling and tapping would both change a tinted button's colour; this one has a target
  // graphic but no tint set.
  untinted->SetInteractable(false);
  Tap({800, 300});
  EXPECT_TRUE(ColorsEqual(plain->color, Color{0, 0, 0, 0.5f}));
}

TEST_F(PointerTest, ATogglePairInAGroupIsOneSwitchWhicheverSideIsTapped) {
  Node* pair = Box(canvasNode, "Pair", {500, 500}, {400, 100});
  auto* on = Target(pair, "On", {400, 500}, {100, 100})->GetNode()->AddComponent<Toggle>();
  auto* off = Target(pair, "Off", {600, 500}, {100, 100})->GetNode()->AddComponent<Toggle>();
  std::vector<std::string> changes;
  on->onValueChanged.AddListener([&](bool v) { changes.push_back(v ? "On:on" : "On:off"); });
  off->onValueChanged.AddListener([&](bool v) { changes.push_back(v ? "Off:on" : "Off:off"); });
  on->SetIsOn(true);
  auto* group = pair->AddComponent<ToggleGroup>();
  group->Add(on);
  group->Add(off);
  // Drops what setting up the pair wrote, so the log below holds just the taps.
  changes.clear();

  Tap({600, 500});
  // The test's listeners were added before the group's, so the tapped side reports first. The
  // group's listener then turns the other side off, which reports second.
  EXPECT_EQ(changes, (std::vector<std::string>{"Off:on", "On:off"}));
  Tap({600, 500});  // the side that is on stays on, and tells nothing
  Tap({400, 500});
  EXPECT_EQ(changes, (std::vector<std::string>{"Off:on", "On:off", "On:on", "Off:off"}));
  EXPECT_EQ(group->ActiveToggle(), on);
  // Set from code, the group follows too.
  off->SetIsOn(true);
  EXPECT_FALSE(on->IsOn());

  // A copy of the pair is a group of its own.
  Node* copy = Node::Instantiate(*pair, canvasNode);
  Frame();
  auto* copyGroup = copy->GetComponent<ToggleGroup>();
  ASSERT_EQ(copyGroup->toggles.size(), 2u);
  Toggle* copyOn = copyGroup->toggles[0].Get();
  ASSERT_TRUE(copyOn && copyOn->GetNode()->IsChildOf(copy));
  // The copy was made with "Off" on, so this has to switch the copy's own pair over. The originals
  // keep their state because the copied group refers to the copied toggles.
  copyOn->SetIsOn(true);
  EXPECT_FALSE(copyGroup->toggles[1]->IsOn());
  EXPECT_FALSE(on->IsOn());
  EXPECT_TRUE(off->IsOn());
  Object::DestroyImmediate(copy);  // it lies over the pair

  // Allowing switch-off lets a tap clear the pair.
  group->allowSwitchOff = true;
  // The flag is a plain field that takes effect at the group's next Sync. This change brings one
  // about, and it makes the member that is on tappable again; without that the tap below would be
  // refused.
  on->SetIsOn(true);
  Tap({400, 500});
  EXPECT_FALSE(group->AnyTogglesOn());
}

// --- meshes ---

TEST(MeshBuilderTest, StreamsQuadsAndFullVerticesRoundTripThroughAMesh) {
  MeshBuilder b;
  std::array<UIVertex, 4> quad;
  for (int i = 0; i < 4; ++i) {
    // The corner's number serves as its x, so a vertex can be recognised wherever it turns up in
    // the stream.
    quad[i].position = {static_cast<float>(i), 0, 0};
    quad[i].color = {10, 20, 30, static_cast<std::uint8_t>(i)};
    quad[i].uv3 = {1, 2, 3, 4};
    quad[i].normal = {0, 1, 0};
    quad[i].tangent = {0, 0, 1, 1};
  }
  b.AddUIVertexQuad(quad);
  std::vector<UIVertex> stream;
  b.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 6u);
  // The quad is streamed as two triangles over corners 0, 1, 2 and 2, 3, 0, so entry 3 is corner 2
  // and entry 5 is corner 0 again.
  EXPECT_EQ(stream[3].position.x, 2);
  EXPECT_EQ(stream[5].position.x, 0);

  MeshBuilder c;
  c.AddUIVertexTriangleStream(stream);
  c.AddUIVertexTriangleStream({quad[0]});  // an incomplete triangle adds nothing
  // A stream is added vertex by vertex without sharing, so the quad now takes 6 vertices where it
  // had 4.
  EXPECT_EQ(c.currentVertCount(), 6);
  EXPECT_EQ(c.currentIndexCount(), 6);
  c.AddTriangle(0, 1, 99);  // points at no vertex: dropped by FillMesh
  Mesh mesh;
  c.FillMesh(mesh);
  EXPECT_EQ(mesh.triangles.size(), 6u);
  MeshBuilder back(mesh);
  EXPECT_EQ(back.PopulateUIVertex(1), quad[1]);
  // An index past the end gives a default vertex and not an error.
  EXPECT_EQ(back.PopulateUIVertex(42), UIVertex());
  // Handing the arrays over gives the same mesh and leaves the builder empty.
  Mesh moved;
  // Fills the target first, to show that moving replaces its old contents and does not append to
  // them.
  moved.vertices.assign(3, {9, 9, 9});
  c.MoveToMesh(moved);
  EXPECT_EQ(moved.vertices, mesh.vertices);
  EXPECT_EQ(moved.uvs[3], mesh.uvs[3]);
  EXPECT_EQ(moved.triangles, mesh.triangles);
  EXPECT_EQ(c.currentVertCount(), 0);
  EXPECT_EQ(c.currentIndexCount(), 0);
  // Channels are limited to the range 0 to 1 before scaling, and 0.5 * 255 = 127.5 rounds up to
  // 128.
  EXPECT_EQ(ToColor32({1, 0.5f, -1, 2}), (Color32{255, 128, 0, 255}));
}

TEST(MeshBuilderTest, AppendedQuadsFollowTheVerticesAlreadyThereWithDefaultAttributes) {
  MeshBuilder b;
  b.AddVert({1, 2, 3}, {9, 9, 9, 9}, {});
  // The result is the index of the first appended vertex. Adding no quads still returns where they
  // would start, and leaves the next call to return the same 1.
  EXPECT_EQ(b.AppendQuads(0), 1);
  EXPECT_EQ(b.AppendQuads(2), 1);
  ASSERT_EQ(b.currentVertCount(), 9);
  // A quad starting at n gives the triangles n, n+1, n+2 and n+2, n+3, n, here for n = 1 and n =
  // 5.
  EXPECT_EQ(b.Indices(), (std::vector<int>{1, 2, 3, 3, 4, 1, 5, 6, 7, 7, 8, 5}));
  EXPECT_EQ(b.PopulateUIVertex(8), UIVertex{});
  // Appended vertices are meant to be filled in place: what is written through the arrays shows up
  // in the filled mesh.
  b.VertexArrays().vertices[5] = {7, 7, 0};
  Mesh mesh;
  b.FillMesh(mesh);
  EXPECT_EQ(mesh.vertices[5], (Vector3{7, 7, 0}));
  EXPECT_EQ(mesh.uvs[3].size(), 9u);
  EXPECT_EQ(mesh.triangles.size(), 12u);
}

// Pushes the mesh 1000 units to the right, a shift large enough to tell from the vertices whether
// the modifier ran. It reads and writes back whole vertices, so the other attributes are kept.
class Shift : public CloneableComponent<Shift>, public IMeshModifier {
 public:
  void ModifyMesh(MeshBuilder& b) override {
    for (int i = 0; i < b.currentVertCount(); ++i) {
      UIVertex v = b.PopulateUIVertex(i);
      v.position.x += 1000;
      b.SetUIVertex(v, i);
    }
  }
};

// Samples the rebuild count from inside an end-of-frame wait. Both pointers are used after the
// wait, so what they point to has to outlive the task.
Task<void> ReadAtEndOfFrame(Graphic* g, int* rebuildsSeen) {
  co_await EndOfFrame();
  *rebuildsSeen = g->RebuildCount();
}

TEST_F(PointerTest, DirtyGraphicsRebuildOncePerFrameBeforeEndOfFrameWaits) {
  Image* image = Target(canvasNode, "I", {500, 500}, {100, 40});
  image->GetNode()->AddComponent<Shift>();
  Frame();
  const int before = image->RebuildCount();
  image->SetVerticesDirty();
  image->SetVerticesDirty();
  int seen = -1;
  // Started before the frame, so that its wait is already pending when the frame reaches its end.
  auto task = ReadAtEndOfFrame(image, &seen);
  Frame();
  // Marking the image dirty twice cost one rebuild, and it was done by the time the wait resumed.
  EXPECT_EQ(seen, before + 1);
  EXPECT_EQ(image->RebuildCount(), before + 1);
  ASSERT_EQ(image->mesh.vertices.size(), 4u);
  // The image's left edge is at -50. This is at least the second build of the mesh, so a single
  // shift of 1000 shows that the modifier works on fresh vertices and its effect does not pile up.
  EXPECT_FLOAT_EQ(image->mesh.vertices[0].x, -50 + 1000);
  Frame();
  // A frame in which nothing was marked leaves the mesh alone.
  EXPECT_EQ(image->RebuildCount(), before + 1);
  // A size change dirties the mesh.
  image->rectTransform()->SetSizeDelta({200, 40});
  Frame();
  EXPECT_EQ(image->RebuildCount(), before + 2);
}

TEST_F(PointerTest, SlicedImagesKeepTheirBordersAndFilledImagesCutTheirQuad) {
  auto texture = std::make_shared<media::Texture2D>(100, 100);
  auto sprite = media::Sprite::Create(texture, {0, 0, 100, 100});
  sprite->border = {10, 20, 30, 40};
  Image* image = Target(canvasNode, "I", {500, 500}, {300, 200});
  image->sprite = sprite;
  image->type = Image::Type::Sliced;
  EXPECT_TRUE(image->hasBorder());
  image->Rebuild();
  // The borders cut the image into 3 by 3 slices that share no vertices.
  EXPECT_EQ(image->mesh.vertices.size(), 9u * 4);
  // The first slice is the bottom-left corner: its own 10 x 20 pixels.
  EXPECT_FLOAT_EQ(image->mesh.vertices[2].x - image->mesh.vertices[0].x, 10);
  EXPECT_FLOAT_EQ(image->mesh.vertices[2].y - image->mesh.vertices[0].y, 20);
  // The corner covers 10 of the texture's 100 pixels, so its right edge is at 0.1 in texture
  // coordinates, however wide the image is drawn.
  EXPECT_FLOAT_EQ(image->mesh.uvs[0][2].x, 0.1f);

  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->SetFillAmount(1.5f);
  // SetFillAmount limits the value to 1; the field is read back to show it.
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
  image->SetFillAmount(0.25f);
  image->Rebuild();
  ASSERT_EQ(image->mesh.vertices.size(), 4u);
  // A quarter of the image's 300 width. A filled image is one quad, even though the sprite still
  // has its borders.
  EXPECT_FLOAT_EQ(image->mesh.vertices[2].x - image->mesh.vertices[0].x, 75);
  image->SetFillAmount(0);
  image->Rebuild();
  // An empty fill makes no quad at all, not one of zero width.
  EXPECT_TRUE(image->mesh.vertices.empty());
}

TEST_F(PointerTest, AnImmediateLayoutRebuildPlacesARow) {
  Node* row = Box(canvasNode, "Row", {500, 500}, {400, 100});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  Node* a = Box(row, "A", {0, 0}, {50, 50});
  Node* hidden = Box(row, "Hidden", {0, 0}, {50, 50});
  hidden->SetActive(false);
  Node* b = Box(row, "B", {0, 0}, {80, 50});
  LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetRectTransform());
  EXPECT_FLOAT_EQ(a->LocalPosition().x, -200 + 25);
  // The row's left edge is at -200. A takes 50 and the gap 10, and B's centre is half of its 80
  // further on, at -100. The hidden child takes up neither width nor a gap.
  EXPECT_FLOAT_EQ(b->LocalPosition().x, -200 + 50 + 10 + 40);
}

TEST_F(PointerTest, ARowBuiltWhileInactiveIsPlacedByTheRebuildPassOnceActive) {
  Node* parent = Box(canvasNode, "Parent", {500, 500}, {400, 100});
  parent->SetActive(false);
  Node* row = Box(parent, "Row", {0, 0}, {400, 100});
  row->AddComponent<VerticalLayoutGroup>();
  Node* a = Box(row, "A", {0, 0}, {50, 50});
  Node* b = Box(row, "B", {0, 0}, {50, 30});
  LayoutRebuilder::RebuildMarked();
  // Tries the forced rebuild as well as the queued one, since both have to leave an inactive row
  // untouched.
  LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetRectTransform());
  EXPECT_FLOAT_EQ(b->LocalPosition().y, 0) << "an inactive row is not laid out";
  parent->SetActive(true);
  // The test marks nothing itself, so becoming active has to be enough for this pass to lay the
  // row out.
  LayoutRebuilder::RebuildMarked();
  EXPECT_FLOAT_EQ(a->LocalPosition().y, 50 - 25);
  // The row's top is at 50; below A's 50 comes B's centre, half of its 30 further down, at -15.
  EXPECT_FLOAT_EQ(b->LocalPosition().y, 50 - 50 - 15);
}


// --- the screen's picture ---

using ScreenImageTest = UITest;

TEST_F(ScreenImageTest, AReadTakesItsRectangleOfTheScreenWithPixelsBeyondItTransparent) {
  Target(canvasNode, "Red", {5, 5}, {10, 10})->color = {1, 0, 0, 1};
  Frame();
  auto target = std::make_shared<media::RenderTexture>(1, 1);
  // Another target is made active first, to show that the read puts back what it found. The
  // setting is shared, so the test clears it at its end.
  media::Graphics::SetActiveRenderTexture(target);
  // From two pixels left of and below the screen's corner.
  const media::Texture2DPtr picture = ScreenImage::Read({-2, -2, 16, 8});
  ASSERT_EQ(picture->width(), 16);
  ASSERT_EQ(picture->height(), 8);
  const media::Pixel red{255, 0, 0, 255}, clear{};
  EXPECT_EQ(picture->GetPixel(1, 1), clear);
  EXPECT_EQ(picture->GetPixel(5, 1), clear);
  // Picture pixel (x, y) is screen pixel (x - 2, y - 2), so (2, 2) is the screen's corner. The
  // image covers 0 to 9, which makes x = 11 its last red column.
  EXPECT_EQ(picture->GetPixel(2, 2), red);
  EXPECT_EQ(picture->GetPixel(11, 7), red);
  EXPECT_EQ(picture->GetPixel(12, 7), clear);  // the screen past the image
  EXPECT_EQ(media::Graphics::ActiveRenderTexture(), target);  // the reader's target stays
  media::Graphics::SetActiveRenderTexture(nullptr);
}

}  // namespace
}  // namespace engine::ui
