// The tutorial mask over a small screen of buttons: holes of both kinds, arming, forwarding to
// the control under the hole (past the story's tap stopper), and the input lock after each step.
#include "scenes/story/presentation/tutorial_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::ResourceManager;
using manager::testing::StoryFixture;
using engine::media::Pixel;

class TutorialMaskTest : public StoryFixture {
 protected:
  TutorialMaskTest() {
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
    engine::ui::Screen::SetSize(1280, 720);
    Start("bgm hold\n");  // a story that stays
    engine::SceneManager::RegisterScene("MaskScreen", [this](engine::Scene&) { BuildScreen(); });
    engine::Forget(engine::SceneManager::LoadSceneTask("MaskScreen"));
    Frames(2);
    core::GameManager::SetCurrentState(std::make_shared<core::SceneState>("MaskScreen"));

    maskCanvas = Box("MaskCanvas", nullptr, {640, 360}, {1280, 720});
    maskCanvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 10;
    engine::Node* node = Box("TutorialMask", maskCanvas, {0, 0}, {1280, 720});
    node->SetActive(false);
    node->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.5f};
    mask = node->AddComponent<TutorialMask>();
    auto panel = [&](const char* name, engine::Vector2 anchor) {
      engine::Node* p = Box(name, node, {0, 0}, {0, 0});
      auto* r = p->GetRectTransform();
      r->SetAnchorMin(anchor);
      r->SetAnchorMax(anchor);
      r->SetPivot(anchor);
      p->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.5f};
      p->SetActive(false);
      return r;
    };
    mask->MaskTop = panel("MaskTop", {0, 1});
    mask->MaskBottom = panel("MaskBottom", {0, 0});
    mask->MaskLeft = panel("MaskLeft", {0, 0});
    mask->MaskRight = panel("MaskRight", {1, 0});
    node->SetActive(true);
    node->SetActive(false);
    waiting = clicks->Observe().Subscribe([this](const int64_t&) { ++storyTaps; });
  }
  ~TutorialMaskTest() override {
    waiting.Dispose();
    engine::Object::DestroyImmediate(maskCanvas);
    core::GameManager::SetCurrentState(nullptr);
    engine::ui::UISystem::Reset();
  }
  static engine::Node* Box(const std::string& name, engine::Node* parent, engine::Vector2 at, engine::Vector2 size) {
    engine::Node* node = engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return node;
  }
  engine::ui::Button* MakeButton(const std::string& name, engine::Node* parent, engine::Vector2 at, int& taps) {
    engine::Node* node = Box(name, parent, at, {200, 100});
    auto* button = node->AddComponent<engine::ui::Button>();
    button->onClick.AddListener([&taps] { ++taps; });
    return button;
  }
  // A plain button (its own image) on the left; on the right one whose only graphic is a child
  // label; over both, the story's tap stopper.
  void BuildScreen() {
    engine::Node* canvas = Box("Screen", nullptr, {640, 360}, {1280, 720});
    canvas->AddComponent<engine::ui::Canvas>();
    auto* plain = MakeButton("Plain", canvas, {-400, 0}, plainTaps);
    plain->targetGraphic = plain->GetNode()->AddComponent<engine::ui::Image>();
    auto* labelled = MakeButton("Labelled", canvas, {400, 0}, labelledTaps);
    Box("Label", labelled->GetNode(), {0, 0}, {200, 100})->AddComponent<engine::ui::Text>()->SetText("OK");
    engine::Node* stopper = Box(TutorialMask::kTapStopperName, canvas, {0, 0}, {1280, 720});
    stopper->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0};
    stopper->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { ++stopperTaps; });
  }
  static void Tap(engine::Vector2 at) { engine::ui::testing::Pointer([](double) { Frames(1); }).TapAt(at); }
  // Runs a show and counts what it continues.
  void ShowRect(int x, int y, int w, int h, bool hide) {
    engine::Forget(mask->Show(x, y, w, h, hide, [this] { ++nexts; }));
  }
  static constexpr engine::Vector2 kPlain{240, 360}, kLabelled{1040, 360};

  engine::Node* maskCanvas = nullptr;
  TutorialMask* mask = nullptr;
  core::Disposable waiting;
  int plainTaps = 0, labelledTaps = 0, stopperTaps = 0, nexts = 0, storyTaps = 0;
};

TEST_F(TutorialMaskTest, ARectangleHoleArmsAfterHalfASecondAndPassesItsTapToTheLabelledButton) {
  ShowRect(940, 310, 200, 100, true);
  EXPECT_TRUE(core::GameManager::ActionLocked());
  EXPECT_TRUE(mask->GetNode()->ActiveSelf());
  EXPECT_EQ(mask->MaskRight->SizeDelta(), (engine::Vector2{140, 720}));
  EXPECT_EQ(mask->MaskTop->SizeDelta(), (engine::Vector2{200, 310}));
  EXPECT_FALSE(manager->CanvasGroup()->blocksRaycasts);
  Tap(kLabelled);  // not armed yet
  EXPECT_EQ(labelledTaps, 0);
  Frames(40);
  Tap(kPlain);  // outside the hole
  EXPECT_EQ(plainTaps + labelledTaps + stopperTaps + nexts, 0);
  EXPECT_TRUE(core::GameManager::ActionLocked());
  // Only the primary button's tap goes through: the other mouse buttons' clicks do nothing.
  for (auto button : {engine::ui::InputButton::Right, engine::ui::InputButton::Middle}) {
    engine::ui::EventSystem::Press(kLabelled, button);
    engine::ui::EventSystem::Release(kLabelled, button);
    Frames(1);
  }
  EXPECT_EQ(labelledTaps + nexts, 0);
  EXPECT_TRUE(core::GameManager::ActionLocked());
  engine::ui::EventSystem::Press(kLabelled, engine::ui::PointerKind::Mouse);
  engine::ui::EventSystem::Release(kLabelled, engine::ui::PointerKind::Mouse);
  Frames(1);
  EXPECT_EQ(labelledTaps, 1);
  EXPECT_EQ(stopperTaps, 0);
  EXPECT_EQ(nexts, 1);
  EXPECT_FALSE(core::GameManager::ActionLocked());
  EXPECT_FALSE(mask->GetNode()->ActiveSelf());  // hidden by itself
  EXPECT_TRUE(manager->CanvasGroup()->blocksRaycasts);
}

TEST_F(TutorialMaskTest, APictureHoleIsWhereItsAlphaIsZeroAndATapNeedsAWaitingStory) {
  // Transparent on the left half only.
  catalog->Add("Adv/Mask/left.png", engine::media::AssetType::Sprite, [] {
    auto t = std::make_shared<engine::media::Texture2D>(4, 2);
    t->Fill({0, 0, 0, 200});
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) t->SetPixel(x, y, {0, 0, 0, 0});
    return engine::media::Sprite::Create(t, {0, 0, 4, 2});
  });
  ResourceManager::Initialize("", true);
  engine::Forget(mask->Show("left", false, [this] { ++nexts; }));
  Frames(40);
  EXPECT_TRUE(mask->isImage);
  Tap(kLabelled);  // a dark pixel
  EXPECT_EQ(labelledTaps + nexts, 0);
  waiting.Dispose();
  Tap(kPlain);  // the hole, but the story does not wait for a tap: swallowed
  EXPECT_EQ(plainTaps + nexts, 0);
  EXPECT_TRUE(core::GameManager::ActionLocked());
  waiting = clicks->Observe().Subscribe([](const int64_t&) {});
  Tap(kPlain);
  EXPECT_EQ(plainTaps, 1);
  EXPECT_EQ(nexts, 1);
  EXPECT_FALSE(core::GameManager::ActionLocked());
  // Not hiding by itself: still shown, and no second tap until a new show has armed it.
  EXPECT_TRUE(mask->GetNode()->ActiveSelf());
  Frames(40);
  Tap(kPlain);
  EXPECT_EQ(plainTaps, 1);
}

TEST_F(TutorialMaskTest, ANewShowArmsOnlyHalfASecondAfterTheLastTap) {
  ShowRect(140, 310, 200, 100, false);
  Frames(40);
  Tap(kPlain);
  ASSERT_EQ(plainTaps, 1);
  Frames(12);  // 0.2 s later
  ShowRect(940, 310, 200, 100, false);
  EXPECT_TRUE(core::GameManager::ActionLocked());
  Frames(6);  // 0.3 s after the tap
  Tap(kLabelled);
  EXPECT_EQ(labelledTaps, 0);
  Frames(14);  // past 0.5 s
  Tap(kLabelled);
  EXPECT_EQ(labelledTaps, 1);
  EXPECT_EQ(nexts, 2);
}

TEST_F(TutorialMaskTest, AMaskThatCannotWorkLeavesNoScreenLocked) {
  // A show no tap ended, hidden by the script.
  ShowRect(140, 310, 200, 100, true);
  EXPECT_TRUE(core::GameManager::ActionLocked());
  mask->Hide();
  EXPECT_FALSE(core::GameManager::ActionLocked());
  // A picture that does not load: the story goes on.
  engine::Forget(mask->Show("missing", true, [this] { ++nexts; }));
  Frames(2);
  EXPECT_FALSE(core::GameManager::ActionLocked());
  EXPECT_FALSE(mask->GetNode()->ActiveSelf());
  EXPECT_EQ(nexts, 1);
}

TEST_F(TutorialMaskTest, ASlicedPictureMapsItsBordersAndStretchesItsCentre) {
  // Columns 0-1 and 4-5 dark, 2-3 the hole; a simple mapping would find the hole only in the
  // middle third of the screen, the sliced one everywhere but the two border pixels.
  catalog->Add("Adv/Mask/frame.png", engine::media::AssetType::Sprite, [] {
    auto t = std::make_shared<engine::media::Texture2D>(6, 6);
    t->Fill({0, 0, 0, 200});
    for (int y = 0; y < 6; ++y)
      for (int x = 2; x < 4; ++x) t->SetPixel(x, y, {0, 0, 0, 0});
    return engine::media::Sprite::Create(t, {0, 0, 6, 6});
  });
  ResourceManager::Initialize("", true);
  engine::Forget(mask->Show("frame", false, [this] { ++nexts; }));
  Frames(2);
  auto* element = mask->GetNode()->GetComponent<engine::ui::Image>();
  ASSERT_TRUE(element->sprite);
  auto sliced = engine::media::Sprite::Create(element->sprite->texture, {0, 0, 6, 6}, {0, 0});
  sliced->border = {2, 2, 2, 2};
  element->sprite = sliced;
  struct Case {
    float x;
    bool simpleHole, slicedHole;
  };
  for (const Case& c : {Case{1, false, false}, Case{100, false, true}, Case{640, true, true},
                        Case{1200, false, true}, Case{1279, false, false}}) {
    for (bool isSliced : {false, true}) {
      element->type = isSliced ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple;
      EXPECT_TRUE(mask->IsRaycastLocationValid({c.x, 360}, nullptr));
      EXPECT_EQ(mask->IsContain, isSliced ? c.slicedHole : c.simpleHole) << c.x << (isSliced ? " sliced" : " simple");
    }
  }
}

}  // namespace
}  // namespace adv
