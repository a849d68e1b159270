/*
 * Exercises the small widgets through the toolkit itself: nodes are built on a test canvas, input
 * goes through the event system, and frames are stepped by hand. The checks follow a frame
 * wherever the widget works in Update or LateUpdate. Hit tests share one half-transparent sprite,
 * so the expected pixel can be worked out from the coordinates. Two helpers of the fixture build
 * the shell scene and a scroll view; LoadShell has to run first where the tap effector is checked.
 */
#include "ui/widgets/audio_player.h"
#include "ui/widgets/input_field_caret.h"
#include "ui/widgets/raycast_filters.h"
#include "ui/widgets/scroll_view.h"
#include "ui/widgets/sibling_order.h"
#include "ui/widgets/text_color_changer.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/media/audio_clip.h"
#include "framework/navigator_test_support.h"
#include "ui/effects/tap_effector.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::controls {
namespace {

using engine::Vector2;

// Adds the shell and scroll view set-ups to the common widget fixture.
class SmallWidgetsTest : public testing::WidgetTest {
 protected:
  // The shell scene with its tap effector, as the boot builds it.
  scenes::game::TapEffector* LoadShell() {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {
      engine::Node* shell = engine::Node::Create("GameScene");
      shell->AddComponent<core::testing::TestShell>();
      engine::Node::Create("TapEffector", shell)->AddComponent<scenes::game::TapEffector>();
    });
    auto load = engine::SceneManager::LoadSceneTask("Game");
    // The load is not awaited; two frames are run for it before the effector is looked up.
    Frames(2);
    return scenes::game::TapEffector::OfShell();
  }
  // A vertical view of 400 x `viewHeight` at (500, 500) with a top-aligned content.
  scrollview::ScrollRectEx* MakeView(float viewHeight, float contentHeight) {
    engine::Node* node = Target("View", {500, 500}, {400, viewHeight});
    // Kept inactive while it is wired, because Awake reads the scrollbars and would miss one
    // linked later.
    node->SetActive(false);
    auto* view = node->AddComponent<scrollview::ScrollRectEx>();
    auto* content = engine::Node::Create("Content", node)->AddComponent<engine::RectTransform>();
    // Both anchors at the top middle make the size delta the content's true size, and with the
    // pivot there too, an anchored y of 0 means scrolled to the top.
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({400, contentHeight});
    view->content = content;
    // Without inertia the content does not glide on after a release, so its position can be
    // checked exactly.
    view->inertia = false;
    view->verticalScrollbar = engine::Node::Create("Bar", node)->AddComponent<engine::ui::Scrollbar>();
    node->SetActive(true);
    // Gives Start and Update a frame to choose the movement type.
    Frame();
    return view;
  }
};

TEST_F(SmallWidgetsTest, AShortContentIsClampedAndTheHandleKeepsAHundredUnits) {
  auto* tap = LoadShell();
  ASSERT_TRUE(tap);
  // Content of 100 in a view of 200 is too short, and the least handle is 100 / 200 = 0.5.
  auto* view = MakeView(200, 100);
  EXPECT_TRUE(view->verticalScrollbar->GetComponent<scenes::game::DisableTapEffectOnDragging>());
  EXPECT_EQ(view->movementType, engine::ui::ScrollRect::MovementType::Clamped);
  engine::ui::EventSystem::Press({500, 500});
  Frame();
  // The drag begins with this move, not with the press, and begins it on the view's own area.
  engine::ui::EventSystem::Move({500, 450});
  Frame();
  EXPECT_FALSE(tap->IsEnabled());  // off while dragging
  engine::ui::EventSystem::Move({500, 300});
  Frame();
  engine::ui::EventSystem::Release({500, 300});
  Frame();
  EXPECT_TRUE(tap->IsEnabled());
  // The pointer went down 200 units in all, yet the clamped content is back at its top.
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, 0);
  EXPECT_GE(view->verticalScrollbar->size(), 0.5f);

  auto* tall = MakeView(200, 1000);
  EXPECT_EQ(tall->movementType, engine::ui::ScrollRect::MovementType::Elastic);
  // Set below the minimum by hand; the next LateUpdate has to raise it to 0.5.
  tall->verticalScrollbar->SetSize(0.1f);
  Frame();
  EXPECT_FLOAT_EQ(tall->verticalScrollbar->size(), 0.5f);
  // Destroyed mid-drag, it switches the effect back on.
  tap->Disable();
  engine::Object::Destroy(tall->GetNode());
  Frame();
  EXPECT_TRUE(tap->IsEnabled());
}

// Follows a click from the button through ScrollTo to the last frame of the scroll.
TEST_F(SmallWidgetsTest, AScrollButtonScrollsToItsChildAtTheViewsSpeed) {
  engine::Node* node = Box("List", {500, 500}, {400, 400});
  auto* sr = node->AddComponent<engine::ui::ScrollRect>();
  auto* content = engine::Node::Create("Content", node)->AddComponent<engine::RectTransform>();
  content->SetSizeDelta({400, 1000});
  sr->content = content;
  auto* view = node->AddComponent<scrollview::ScrollView>();
  auto* child = engine::Node::Create("Mark", content->GetNode())->AddComponent<engine::RectTransform>();
  // 500 units down a content of 1000 is a ratio of 0.5, so the target is 1 - 0.5 = 0.5.
  child->SetAnchoredPosition({0, -500});
  auto* button = Target("Go", {1500, 500})->AddComponent<scrollview::ScrollButton>();
  button->ScrollView = view;
  button->ScrollPosition = child;
  button->Disable = true;  // still scrolls
  Tap({1500, 500});
  EXPECT_FLOAT_EQ(view->Target(), 0.5f);
  int frames = 0;
  // The limit of 100 frames ends the loop if the scroll does not stop by itself.
  while (view->IsScrolling() && frames < 100) {
    Frame(0.025);
    ++frames;
  }
  // Each frame moves 0.025 * 4 = 0.1, so five frames cover the distance of 0.5.
  EXPECT_EQ(frames, 5);  // 0.125 s at speed 4
  EXPECT_FLOAT_EQ(sr->VerticalNormalizedPosition(), 0.5f);
  view->ScrollTo(nullptr);
  // A null child must not start a new scroll.
  EXPECT_FALSE(view->IsScrolling());
}

// Covers the minimum and fixed handle sizes, then the sorting of siblings.
TEST_F(SmallWidgetsTest, HandleSizesAndSiblingOrder) {
  engine::Node* node = Box("List", {500, 500}, {400, 400});
  auto* sr = node->AddComponent<engine::ui::ScrollRect>();
  sr->horizontalScrollbar = engine::Node::Create("H", node)->AddComponent<engine::ui::Scrollbar>();
  sr->verticalScrollbar = engine::Node::Create("V", node)->AddComponent<engine::ui::Scrollbar>();
  // Both handles start below their minimums, so an unchanged one shows that its axis was passed
  // over.
  sr->horizontalScrollbar->SetSize(0.1f);
  sr->verticalScrollbar->SetSize(0.1f);
  auto* sizes = node->AddComponent<core::ui::common::ScrollRectHandleSize>();
  sizes->MinHorizontalHandleSize = 0.3f;
  sizes->MinVerticalHandleSize = 0.4f;
  Frame();
  // Both set: only the horizontal handle is corrected.
  EXPECT_FLOAT_EQ(sr->horizontalScrollbar->size(), 0.3f);
  EXPECT_FLOAT_EQ(sr->verticalScrollbar->size(), 0.1f);
  // Works on the vertical bar, which the other component leaves alone as long as the horizontal
  // minimum applies.
  auto* fixed = node->AddComponent<scrollview::FixedSizeScrollBar>();
  fixed->Scrollbar = sr->verticalScrollbar;
  fixed->FixedSize = 0.25f;
  Frame();
  EXPECT_FLOAT_EQ(sr->verticalScrollbar->size(), 0.25f);

  engine::Node* row = engine::Node::Create("Row", canvasNode);
  std::vector<core::ui::common::SiblingOrder*> orders;
  // Created out of order; each name tells the place its node should end in.
  for (const char* name : {"three", "one", "two"}) {
    orders.push_back(engine::Node::Create(name, row)->AddComponent<core::ui::common::SiblingOrder>());
  }
  // Each call sorts at once. With the unset ones still 0 the row becomes three, two, one; then
  // three, one, two; and after the last call one, two, three.
  orders[1]->SetOrder(1);
  orders[2]->SetOrder(2);
  orders[0]->SetOrder(3);
  std::vector<std::string> names;
  for (engine::Node* c : row->Children()) names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
}

// Both changers compare the same way, but only the one for Text returns to its first colour.
TEST_F(SmallWidgetsTest, TextColoursFollowTheComparedNumbers) {
  auto text = [&](const std::string& name, const std::string& value) {
    engine::Node* n = engine::Node::Create(name, canvasNode);
    n->AddComponent<engine::ui::Text>()->text = value;
    return n;
  };
  engine::Node* label = engine::Node::Create("Label", canvasNode);
  auto* t = label->AddComponent<engine::ui::Text>();
  // Set before the changer is added, since its Awake stores this colour as the default.
  t->color = {0, 0, 0, 1};
  auto* changer = label->AddComponent<core::ui::TextColorChanger>();
  changer->TextColor = {1, 0, 0, 1};
  changer->Comparison = true;
  engine::Node* a = text("A", "120");
  engine::Node* b = text("B", "100");
  changer->CondTextValue1 = a;
  changer->CondTextValue2 = b;
  struct Case {
    std::string a, b;
    engine::Color expected;
  };
  const engine::Color red{1, 0, 0, 1}, black{0, 0, 0, 1};
  // The order of the cases matters: a text that is no number keeps the colour of the case before
  // it, so "abc" stays black after black and "x" stays red after red.
  for (const Case& c : {Case{"120", "100", red}, Case{"100", "100", black}, Case{"abc", "100", black},
                        Case{"5", "4", red}, Case{"x", "1", red}}) {
    a->GetComponent<engine::ui::Text>()->text = c.a;
    b->GetComponent<engine::ui::Text>()->text = c.b;
    Frame();
    EXPECT_EQ(t->color, c.expected) << c.a << " " << c.b;
  }

  engine::Node* mesh = engine::Node::Create("Mesh", canvasNode);
  auto* tm = mesh->AddComponent<engine::ui::TextMesh>();
  tm->color = black;
  auto* meshChanger = mesh->AddComponent<core::ui::TextMeshColorChanger>();
  meshChanger->TextColor = red;
  meshChanger->Comparison = true;
  engine::Node* ma = engine::Node::Create("MA", canvasNode);
  ma->AddComponent<engine::ui::TextMesh>()->text = "100";
  engine::Node* mb = engine::Node::Create("MB", canvasNode);
  mb->AddComponent<engine::ui::TextMesh>()->text = "100";
  meshChanger->CondTextValue1 = ma;
  meshChanger->CondTextValue2 = mb;
  Frame();
  // Equal numbers do not count as exceeding, so the mesh keeps its own colour.
  EXPECT_EQ(tm->color, black);
  ma->GetComponent<engine::ui::TextMesh>()->text = "101";
  Frame();
  EXPECT_EQ(tm->color, red);
  // The comparison no longer holds here, but this changer has no default to go back to.
  ma->GetComponent<engine::ui::TextMesh>()->text = "99";
  Frame();
  EXPECT_EQ(tm->color, red);  // never changes back
}

// A 4 x 2 sprite: the left half opaque, the right half transparent.
engine::media::SpritePtr HalfSprite(engine::media::Texture2DPtr* textureOut = nullptr) {
  // Columns 0 and 1 have alpha 255 and columns 2 and 3 alpha 0, in both rows.
  auto texture = std::make_shared<engine::media::Texture2D>(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(x < 2 ? 255 : 0)});
  }
  // Handed out so that a test can later make the texture unreadable.
  if (textureOut) *textureOut = texture;
  return engine::media::Sprite::Create(texture, {0, 0, 4, 2});
}

TEST_F(SmallWidgetsTest, AlphaHitTestsReadRealPixelsAndNeverOutsideTheMask) {
  // At native size: 4 x 2 units with its lower-left corner at (100, 100).
  engine::Node* node = Target("Icon", {102, 101}, {4, 2});
  node->GetComponent<engine::ui::Image>()->sprite = HalfSprite();
  node->AddComponent<core::ui::RaycastImage>();
  // This point falls on pixel (0, 0), which is opaque; the next one falls on (3, 1), which is
  // transparent, so the ray finds nothing.
  EXPECT_EQ(engine::ui::EventSystem::RaycastTop({100.5f, 100.5f}), node);
  EXPECT_EQ(engine::ui::EventSystem::RaycastTop({103.5f, 101.5f}), nullptr);
  // Asked directly, because these points lie outside the node's rectangle and an ordinary raycast
  // would not be expected to reach the filter.
  auto* filter = node->GetComponent<core::ui::RaycastImage>();
  // Beyond the sprite's pixels (left, below, past its width): a hit, never a read.
  for (Vector2 p : {Vector2{99, 100.5f}, Vector2{100.5f, 99}, Vector2{104.5f, 100.5f}, Vector2{104.5f, 102.5f}}) {
    EXPECT_TRUE(filter->IsRaycastLocationValid(p, nullptr)) << p.x << "," << p.y;
  }
  // A changed sprite rebuilds the mask; without a sprite it stays empty, and the point that was a
  // hit before is refused.
  node->GetComponent<engine::ui::Image>()->sprite = nullptr;
  EXPECT_FALSE(filter->IsRaycastLocationValid({100.5f, 100.5f}, nullptr));
}

TEST_F(SmallWidgetsTest, AMaskMapsSlicedBordersStraightAndTheMiddleProportionally) {
  engine::media::Texture2DPtr texture;
  auto sprite = HalfSprite(&texture);
  // One pixel of border on the left and right, none above or below, leaves two middle pixels to
  // stretch over 38 units.
  sprite->border = {1, 0, 1, 0};
  engine::Node* node = Target("Panel", {120, 101}, {40, 2});  // 40 wide: the middle stretched
  auto* image = node->GetComponent<engine::ui::Image>();
  image->sprite = sprite;
  image->type = engine::ui::Image::Type::Sliced;
  auto* mask = node->AddComponent<core::ui::RaycastMask>();
  EXPECT_TRUE(mask->IsRaycastLocationValid({100.5f, 100.5f}, nullptr));   // left border, pixel 0
  EXPECT_FALSE(mask->IsRaycastLocationValid({139.5f, 100.5f}, nullptr));  // right border, pixel 3
  // About 1.47, so pixel 1, the last opaque column.
  EXPECT_TRUE(mask->IsRaycastLocationValid({110, 100.5f}, nullptr));      // middle: u = 1 + 9/38*2
  // Pixel 2, the first transparent column.
  EXPECT_FALSE(mask->IsRaycastLocationValid({130, 100.5f}, nullptr));     // u = 1 + 29/38*2 = 2.5
  // Without slicing the whole width is scaled evenly, so the borders no longer count.
  image->type = engine::ui::Image::Type::Simple;
  EXPECT_FALSE(mask->IsRaycastLocationValid({125, 100.5f}, nullptr));  // u = 4 * 25/40 = 2.5

  texture->SetReadable(false);
  engine::platform::AnalyticsSink::Reset();
  // The same point was a hit above, so the refusal comes from the failed read and not from the
  // pixel.
  EXPECT_FALSE(mask->IsRaycastLocationValid({100.5f, 100.5f}, nullptr));
  // Destroy is given a frame to take effect before the component is looked up.
  Frame();
  EXPECT_FALSE(node->GetComponent<core::ui::RaycastMask>());  // removed: the whole rectangle takes taps
  // This point lay on a transparent pixel and was refused while the filter was there.
  EXPECT_EQ(engine::ui::EventSystem::RaycastTop({139.5f, 100.5f}), node);

  auto* cast = Box("Cast", {800, 800}, {50, 50})->AddComponent<core::ui::GraphicCast>();
  Frame();
  // Nothing is drawn, yet the raycast below still finds the node.
  EXPECT_TRUE(cast->mesh.vertices.empty());
  EXPECT_EQ(engine::ui::EventSystem::RaycastTop({800, 800}), cast->GetNode());
}

// Goes through the four ways a task can end: a new Play, the end of the clip, Stop, and the
// destruction of the node.
TEST_F(SmallWidgetsTest, AnAudioPlayersTaskEndsOnceByEndStopReplayOrDestruction) {
  engine::Node* node = engine::Node::Create("Audio", canvasNode);
  auto* source = node->AddComponent<engine::media::AudioSource>();
  source->clip = std::make_shared<engine::media::AudioClip>(0.5f);
  auto* player = node->AddComponent<audio::AudioPlayer>();
  auto first = player->Play();
  auto second = player->Play();
  EXPECT_TRUE(first.IsCompleted());  // the second play ends the first
  EXPECT_FALSE(second.IsCompleted());
  // Longer than the clip of 0.5 s, so Update sees the source stopped and completes the task.
  Run(0.6);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FALSE(player->IsPlaying());
  auto third = player->Play();
  player->Stop();
  EXPECT_TRUE(third.IsCompleted());
  // The task is held by the test and can still be asked after its player is gone.
  auto fourth = player->Play();
  engine::Object::Destroy(node);
  Frame();
  EXPECT_TRUE(fourth.IsCompleted());
}

TEST_F(SmallWidgetsTest, SelectingAnInputFieldMovesItsCaret) {
  engine::Node* node = Target("Name", {500, 500});
  node->AddComponent<engine::ui::InputField>();
  node->AddComponent<input::FixInputFieldCaret>()->FixPosition = {3, 4};
  // The widget looks for a child called after its node plus " Input Caret", so the name has to
  // match "Name" exactly.
  auto* caret = Box("Name Input Caret", {500, 500}, {2, 20}, node)->GetRectTransform();
  caret->GetNode()->SetActive(true);
  // A tap elsewhere does not select the field, so the caret must keep its place.
  Tap({300, 300});  // not on it
  EXPECT_NE(caret->AnchoredPosition(), (Vector2{3, 4}));
  Tap({500, 500});
  EXPECT_EQ(caret->AnchoredPosition(), (Vector2{3, 4}));
}

}  // namespace
}  // namespace kavro::controls
