// The story background frame by frame: wipes through both materials, the capture rectangle,
// cover sizing, colour backgrounds, shakes and the failure of a step.
#include "scenes/story/presentation/background_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "engine/ui/screen.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::ResourceManager;
using manager::testing::StoryFixture;

// Builds a small stage by hand: the picture, the shake layer, the portraits and the wipe overlay
// are siblings under one node, and the zoom sits beside that node. Tests reach the parts through
// raw pointers and move time only by calling Frames, so what a check sees depends on how many
// frames ran before it.
class BackgroundTest : public StoryFixture {
 protected:
  BackgroundTest() {
    Start("bgm hold\n");  // a story that stays
    engine::Node* stage = Rect("StagePosition", root);
    engine::Node* node = Rect("Background", stage);
    picture = node->AddComponent<engine::ui::RawImage>();
    background = node->AddComponent<BackgroundController>();
    background->shader = std::make_shared<engine::ui::Shader>("Adv/Background");
    engine::Node* shake = Rect("Quake", stage);
    shakeImage = shake->AddComponent<engine::ui::RawImage>();
    // Off at the start, so that the tests can read Enabled() on this layer as "a shake is
    // running".
    shakeImage->SetEnabled(false);
    background->quake = shake->AddComponent<TransitionController>();
    portraits = Rect("Bustshots", stage)->GetRectTransform();
    background->Bustshots = portraits;
    cover = Rect("WipeOverlay", stage)->AddComponent<MaskImage>();
    rule = std::make_shared<engine::ui::Material>();
    soft = std::make_shared<engine::ui::Material>();
    // The order matters: the fade number of a show is the index into this list, 0 for the rule
    // wipe and 1 for the soft one.
    cover->Materials = {rule, soft};
    cover->SetEnabled(false);
    background->overlay = cover;
    zoom = Rect("Zoom", root)->AddComponent<ZoomController>();
    background->zoom = zoom;
    // One frame lets the components start, after which the first test can already expect the
    // material on both layers.
    Frames(1);
  }
  static engine::Node* Rect(const std::string& name, engine::Node* parent) {
    engine::Node* node = engine::Node::Create(name, parent);
    node->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    return node;
  }
  // Runs a show and counts its continuation.
  void ShowPicture(const std::string& name, const std::string& mask = "", float duration = 0, int fade = 0) {
    // The task is not awaited, so the call returns at the show's first wait and the caller steps
    // the frames. Width 50 and rotation 30 are fixed here because the soft wipe test reads them
    // back from its material.
    engine::Forget(background->Show(name, mask, duration, [this] { ++nexts; }, false, fade, 50, 30, nullptr));
  }
  engine::Vector2 PictureSize() const { return picture->GetNode()->GetRectTransform()->SizeDelta(); }

  engine::ui::RawImage* picture = nullptr;
  engine::ui::RawImage* shakeImage = nullptr;
  engine::RectTransform* portraits = nullptr;
  BackgroundController* background = nullptr;
  MaskImage* cover = nullptr;
  ZoomController* zoom = nullptr;
  std::shared_ptr<engine::ui::Material> rule, soft;
  int nexts = 0;
};

// The material is compared by pointer: both layers must share one instance, and the manager's list
// must hold that same one, so that a value set on it reaches every place at once.
TEST_F(BackgroundTest, TheStartGivesTheMaterialToBothLayersAndTheStoryMaterials) {
  ASSERT_TRUE(background->BackgroundMaterial());
  EXPECT_EQ(picture->material, background->BackgroundMaterial());
  EXPECT_EQ(shakeImage->material, background->BackgroundMaterial());
  EXPECT_FLOAT_EQ(background->BackgroundMaterial()->GetFloat("time"), 1);
  EXPECT_EQ(manager->ADVMaterials.back(), background->BackgroundMaterial());
}

TEST_F(BackgroundTest, ARuleWipeCoversWithTheCaptureAndUncoversAlongTheEaseAfterTheFrameWait) {
  AddSprite("Adv/Bg/sea.png", 1920, 1080, {0, 0, 200, 255});
  AddSprite("Adv/Rule/rule01.png", 8, 8, {10, 10, 10, 255});
  ResourceManager::Initialize("", true);
  engine::Forget(background->Show("sea", "rule01", 0.5f, [this] { ++nexts; }, false, 0, 50, 0,
                                  [](float v) { return v * v; }));
  Frames(1);
  EXPECT_EQ(cover->material, rule);
  // Capturing again here still returns the same texture, since the screen size has not changed, so
  // comparing pointers is enough.
  EXPECT_EQ(rule->mainTexture(), background->CaptureScreen());
  ASSERT_TRUE(cover->maskTexture);
  EXPECT_EQ(cover->maskTexture->width(), 8);
  EXPECT_EQ(rule->GetTexture("_MaskTex"), cover->maskTexture);
  EXPECT_TRUE(cover->Enabled());
  EXPECT_EQ(picture->texture->width(), 1920);
  EXPECT_EQ(PictureSize(), (engine::Vector2{1280, 720}));
  EXPECT_EQ(background->CurrentImageName(), picture->texture->Name());
  // Half way through, the ease (squared) has taken a quarter of the cover away.
  Frames(2);
  // 15 frames of 1/60 s are 0.25 s of the 0.5 s wipe. The ease turns 0.5 into 0.25, which leaves
  // the range near 0.75; the bounds are loose because the frames before this also count.
  Frames(15, 1.0 / 60);
  EXPECT_GT(cover->Range(), 0.5f);
  EXPECT_LT(cover->Range(), 1);
  EXPECT_NEAR(rule->GetFloat("_Range"), 1 - cover->Range(), 1e-6);
  // 40 more frames add about 0.67 s, more than the whole wipe, so the continuation must have run
  // exactly once and the overlay must be off.
  Frames(40, 1.0 / 60);
  EXPECT_EQ(nexts, 1);
  EXPECT_FLOAT_EQ(cover->Range(), 0);
  EXPECT_FALSE(cover->Enabled());
}

// Even with a duration of 0 the continuation is not called at once: it is still pending after one
// frame and has run after three. The overlay keeps the grey image as its mask, but the soft
// material is given no "_MaskTex".
TEST_F(BackgroundTest, ASoftWipeFeedsItsEdgeAndAWipeOfNoTimeEndsRightAfterTheFrameWait) {
  ShowPicture("#000000", "", 0, 1);
  Frames(1);
  EXPECT_EQ(cover->material, soft);
  EXPECT_FLOAT_EQ(soft->GetFloat("_Width"), 50);
  EXPECT_FLOAT_EQ(soft->GetFloat("_Rotate"), 30);
  EXPECT_FLOAT_EQ(soft->GetFloat("_ScreenWidth"), 1280);
  EXPECT_FLOAT_EQ(soft->GetFloat("_ScreenHeight"), 720);
  EXPECT_EQ(cover->maskTexture, cover->Gray());  // no rule image: the uniform one
  EXPECT_FALSE(soft->GetTexture("_MaskTex"));
  EXPECT_EQ(nexts, 0);
  Frames(2);
  EXPECT_EQ(nexts, 1);
  // A fade beyond the materials falls back to the rule wipe.
  ShowPicture("#000000", "", 0, 7);
  Frames(1);
  EXPECT_EQ(cover->material, rule);
}

// A 1920x1080 picture shrinks by 2/3 to 1280x720, while 2000x720 already has the stage's height
// and keeps its extra width. 1281x720 is brought to width 1280, giving a height of about 719.6.
TEST_F(BackgroundTest, APictureCoversTheStageAndANameThatIsNoPictureIsItsColourOrWhite) {
  struct Case {
    int w, h;
    engine::Vector2 size;
  };
  const std::vector<Case> cases = {{1920, 1080, {1280, 720}}, {2000, 720, {2000, 720}}, {1281, 720, {1280, 1280.0f * 720 / 1281}}};
  for (const Case& c : cases) {
    EXPECT_EQ(BackgroundController::CoverSize(c.w, c.h), c.size) << c.w << "x" << c.h;
  }
  ShowPicture("#000000");
  Frames(3);
  ASSERT_TRUE(picture->texture);
  // A colour becomes a real texture of the stage's width, not a tint on the image, which is why a
  // pixel can be read from it.
  EXPECT_EQ(picture->texture->width(), 1280);
  EXPECT_EQ(picture->texture->GetPixel(5, 5), (engine::media::Pixel{0, 0, 0, 255}));
  EXPECT_EQ(background->CurrentImageName(), "#000000");
  ShowPicture("no such picture");
  Frames(3);
  EXPECT_EQ(picture->texture->GetPixel(5, 5), (engine::media::Pixel{255, 255, 255, 255}));
  EXPECT_EQ(PictureSize(), (engine::Vector2{1280, 720}));
  // The unknown name counts too: a picture that can't be found must not hold up the story.
  EXPECT_EQ(nexts, 2);
}

TEST_F(BackgroundTest, TheCaptureIsTheCentredStageRectangleInNormalAndDebugLayouts) {
  struct Case {
    int w, h;
    bool debug;
    engine::Rect rect;
  };
  // At 2340x1080 the height sets the size: 1080 x 16/9 = 1920, and the spare 420 columns split
  // into 210 on each side. At 1024x768 the width does: 1024 x 9/16 = 576, leaving 96 rows above
  // and below.
  const std::vector<Case> cases = {
      {2340, 1080, false, {210, 0, 1920, 1080}},
      {1024, 768, false, {0, 96, 1024, 576}},
      {1920, 1080, false, {0, 0, 1920, 1080}},
      // Single precision: 1080 / 1.7777778 is 607.5, rounded to even.
      {1080, 1920, false, {0, 656, 1080, 608}},
      // Debug: the wider aspect, its width then scaled back to the stage's share.
      {2532, 1170, true, {0, 58, 2532.0f * (1280.0f / 1730), 1054}},
  };
  // In the debug case 2532 x 720 / 1730 is about 1053.8, rounded to 1054, and (1170 - 1054) / 2
  // gives y = 58. Its x stays 0 although the width is scaled down afterwards.
  for (const Case& c : cases) {
    const engine::Rect got = BackgroundController::CaptureRect(c.w, c.h, c.debug);
    EXPECT_EQ(got.x, c.rect.x) << c.w << "x" << c.h;
    EXPECT_EQ(got.y, c.rect.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(got.width, c.rect.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.rect.height) << c.w << "x" << c.h;
  }
  // The capture texture is kept while its size stays.
  engine::ui::Screen::SetSize(2340, 1080);
  auto first = background->CaptureScreen();
  EXPECT_EQ(first->width(), 1920);
  EXPECT_EQ(first->format(), engine::media::TextureFormat::RGB24);
  EXPECT_EQ(background->CaptureScreen(), first);
  engine::ui::Screen::SetSize(1024, 768);
  EXPECT_NE(background->CaptureScreen(), first);
  // The screen size is global, so it is put back for the tests that follow.
  engine::ui::Screen::Reset();
}

TEST_F(BackgroundTest, ShakesMoveByTheirLevelAndThePortraitsFollow) {
  struct Case {
    int level, vector;
    bool endless;
    engine::Vector2 peak;  // the largest offset seen on each axis
  };
  // Endless: 4 x (level / 5); single: 2 whatever the level, swung up to about ten times.
  const std::vector<Case> cases = {{7, 0, true, {4, 0}}, {7, 2, true, {0, 4}}, {30, 1, false, {19, 19}},
                                   {10, 9, false, {0, 0}}};
  for (const Case& c : cases) {
    int done = 0;
    background->Quake(c.level, c.vector, 1, c.endless, [&] { ++done; });
    EXPECT_TRUE(shakeImage->Enabled());
    // An endless shake calls its continuation inside Quake, since it has no end to wait for; a
    // single one calls it when it is over.
    EXPECT_EQ(done, c.endless ? 1 : 0);
    engine::Vector2 peak;
    bool followed = true;
    for (int i = 0; i < 250; ++i) {
      // Steps of 1 ms sample the motion finely enough to catch the endless peak within 0.05. The
      // 250 steps also outlast the single shake, which must have ended by itself.
      Frames(1, 0.001);
      const engine::Vector2 at = background->quake->GetNode()->GetRectTransform()->AnchoredPosition();
      peak = {std::max(peak.x, std::abs(at.x)), std::max(peak.y, std::abs(at.y))};
      // The two positions are compared only while the layer is shown; the portraits' return to
      // rest is checked after the loop.
      if (shakeImage->Enabled() && portraits->AnchoredPosition() != at) followed = false;
    }
    EXPECT_TRUE(followed) << c.level << "/" << c.vector;
    if (c.endless) {
      EXPECT_NEAR(peak.x, c.peak.x, 0.05) << c.level << "/" << c.vector;
      EXPECT_NEAR(peak.y, c.peak.y, 0.05) << c.level << "/" << c.vector;
      background->QuakeStop();
    } else {
      EXPECT_LE(peak.x, c.peak.x);
      EXPECT_LE(peak.y, c.peak.y);
      if (c.peak.x > 0) {
        EXPECT_GT(peak.x, 10);
      }
      EXPECT_EQ(done, 1);
    }
    EXPECT_FALSE(shakeImage->Enabled());
    EXPECT_EQ(portraits->AnchoredPosition(), (engine::Vector2{0, 0}));
  }
}

// The picture goes as soon as the erase has captured the screen, but the shake runs on under the
// wipe and stops with it. A show stops the shake before its first wait, so the last check needs no
// frame in between.
TEST_F(BackgroundTest, AnEraseStopsAnEndlessShakeWhenItsWipeEndsAndAShowStopsItFirst) {
  background->Quake(10, 0, 1, true, nullptr);
  int erased = 0;
  background->Erase("", 0, [&] { ++erased; }, false, 0, 50, 0, nullptr);
  Frames(1);
  EXPECT_TRUE(shakeImage->Enabled());
  EXPECT_FALSE(picture->texture);
  EXPECT_EQ(picture->color, (engine::Color{0, 0, 0, 0}));
  Frames(2);
  EXPECT_EQ(erased, 1);
  EXPECT_FALSE(shakeImage->Enabled());
  background->Quake(10, 0, 1, true, nullptr);
  ShowPicture("#ffffff");
  EXPECT_FALSE(shakeImage->Enabled());
}

TEST_F(BackgroundTest, ASceneChangeAndInitClearThePortraitsAndTheZoom) {
  zoom->PositionTransform = Rect("Moved", zoom->GetNode())->GetRectTransform();
  zoom->Zoom(100, 50, 2, 0, nullptr, nullptr, nullptr, false);
  // Forgets the calls recorded so far, so that the counts below cover just this show and the later
  // Init.
  rec.ClearCalls();
  engine::Forget(background->Show("#102030", "", 0, [this] { ++nexts; }, true, 0, 50, 0, nullptr));
  Frames(3);
  EXPECT_EQ(rec.CallsStartingWith("bustshots.Scene"), std::vector<std::string>{"bustshots.Scene(0)"});
  EXPECT_EQ(zoom->PositionTransform->AnchoredPosition(), (engine::Vector2{0, 0}));
  EXPECT_EQ(nexts, 1);
  background->Quake(10, 0, 1, true, nullptr);
  engine::Forget(background->Init());
  // No frame runs after Init, so everything checked here must happen before it first waits. It
  // leaves opaque black, unlike an erase, which leaves a transparent colour.
  EXPECT_FALSE(picture->texture);
  EXPECT_EQ(picture->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_FALSE(shakeImage->Enabled());
  EXPECT_EQ(rec.CallsStartingWith("bustshots.Scene").size(), 2u);
}

// Portraits whose scene-wide clear fails.
struct FailingPortraits : manager::IBustshotManager {
  engine::Task<void> Execute(manager::Callback next) override {
    if (next) next();
    return engine::CompletedTask();
  }
  bool MovingByLastEvent() const override { return false; }
  void LastEventSkip() override {}
  manager::IBustshotController* GetBustshot(int) override { return nullptr; }
  manager::IBustshotController* GetSprite(int) override { return nullptr; }
  void Sort() override {}
  bool AreBustShotsMovingByMovementEvent() const override { return false; }
  // Throws from the call itself, before there is a task to await.
  engine::Task<void> Scene(float) override { throw std::runtime_error("no portraits"); }
};

// The continuation must run once although the scene change failed: never running would stall the
// story, and running twice would skip a step.
TEST_F(BackgroundTest, AFailingStepIsLoggedAndTheStoryStillGoesOnOnce) {
  FailingPortraits failing;
  manager->presentation.bustshots = &failing;
  engine::Forget(background->Show("#000000", "", 0, [this] { ++nexts; }, true, 0, 50, 0, nullptr));
  Frames(3);
  EXPECT_EQ(nexts, 1);
  EXPECT_FALSE(cover->Enabled());
  EXPECT_TRUE(CrashLogHas("the background change failed: no portraits"));
  // Init still leaves an empty black stage.
  picture->color = engine::Color{1, 1, 1, 1};
  engine::Forget(background->Init());
  EXPECT_EQ(picture->color, (engine::Color{0, 0, 0, 1}));
  // The manager holds a raw pointer to a local object, so it is cleared before that object goes
  // out of scope.
  manager->presentation.bustshots = nullptr;
}

}  // namespace
}  // namespace adv
