// The story stage's film, zoom, caption, transition target and overlay, frame by frame.
#include "scenes/story/presentation/stage_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::FilmMode;
using manager::TelopAlign;
using manager::testing::StoryFixture;

// Twenty frames a second: a 0.1 s flash interval is two frames and a half-second fade is ten,
// which is where the frame counts below come from.
constexpr double kStageDt = 1.0 / 20;

// Gives each test a running story whose frames are stepped by hand. The tests call a component,
// read what it wrote within the call, then run frames and read again, so values set at once and
// values reached over time are told apart.
class StageEffectsTest : public StoryFixture {
 protected:
  // The effects act through the story's manager, so a story must be running. Two materials are
  // added so that a filter has more than one to reach.
  StageEffectsTest() {
    Start("bgm hold\n");  // a story that stays
    for (int i = 0; i < 2; ++i) manager->ADVMaterials.push_back(std::make_shared<engine::ui::Material>());
  }
  template <class T>
  T* Add(const std::string& name, engine::Node* parent = nullptr) {
    // Without a parent the node hangs under the fixture's root. The rect is sized before T is
    // added, so T joins a node that already measures 1280x720.
    engine::Node* node = engine::Node::Create(name, parent ? parent : root);
    node->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    return node->AddComponent<T>();
  }
  // Frames until `done` holds; the number of frames run, or -1.
  static int Until(const std::function<bool()>& done, int max = 200) {
    for (int i = 0; i < max; ++i) {
      // The condition is asked before each frame: 0 means it already held when called, and n means
      // it held after n frames. It is asked once per round, so a test can also sample a value
      // inside it.
      if (done()) return i;
      Frames(1, kStageDt);
    }
    return -1;
  }
  float Filter(size_t i, const char* name) const { return manager->ADVMaterials[i]->GetFloat(name); }
};

// Follows one film through a timed fade in and an immediate erase, then checks which material each
// mode leaves on the image.
TEST_F(StageEffectsTest, AFilmFadesInToFullStrengthAndOutUntilItsImageIsOff) {
  engine::Node* node = engine::Node::Create("Film", root);
  auto* image = node->AddComponent<engine::ui::Image>();
  auto* film = node->AddComponent<FilmController>();
  film->NormalMaterial = std::make_shared<engine::ui::Material>();
  film->AddMaterial = std::make_shared<engine::ui::Material>();
  int done = 0;
  film->SetFilm({1, 0, 0, 0.3f}, 0.5f, FilmMode::Normal, [&] { ++done; });
  EXPECT_EQ(image->material, film->NormalMaterial);
  EXPECT_FALSE(image->Enabled());  // strength 0: no film at all
  // Four frames are 0.2 s of the 0.5 s fade, so the alpha must lie strictly between its ends.
  Frames(4, kStageDt);
  EXPECT_TRUE(image->Enabled());
  EXPECT_GT(image->color.a, 0);
  EXPECT_LT(image->color.a, 1);
  EXPECT_FLOAT_EQ(image->color.r, 1);
  // Until gives -1 when its frames run out, so "at least 0" means only that the fade ended in
  // time.
  EXPECT_GE(Until([&] { return done > 0; }), 0);
  EXPECT_FLOAT_EQ(film->Time(), 1);  // a film ends opaque, whatever alpha it was given
  EXPECT_FLOAT_EQ(image->color.a, 1);
  film->Erase(0, [&] { ++done; });  // at once, within the call
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(film->Time(), 0);
  EXPECT_FALSE(image->Enabled());
  // Additive blending picks its own material; a filter keeps whichever is set.
  film->SetFilm({1, 1, 1, 1}, 0, FilmMode::Add, nullptr);
  EXPECT_EQ(image->material, film->AddMaterial);
  film->SetFilm({1, 1, 1, 1}, 0, FilmMode::Monochrome, nullptr);
  EXPECT_EQ(image->material, film->AddMaterial);
}

// A duration of 0 applies the filter within the call, so no frames are run here. Both filter
// values are read each time because setting one must also reset the other.
TEST_F(StageEffectsTest, FiltersReachEveryStoryMaterialAndANormalFilmClearsThem) {
  engine::Node* node = engine::Node::Create("Film", root);
  auto* image = node->AddComponent<engine::ui::Image>();
  auto* film = node->AddComponent<FilmController>();
  film->SetFilm({1, 1, 1, 1}, 0, FilmMode::Monochrome, nullptr);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(Filter(i, "_gray"), 1);
    EXPECT_FLOAT_EQ(Filter(i, "_negative"), 0);
  }
  EXPECT_FALSE(image->Enabled());
  // Mode is set directly and SetTime called by itself, to show that the strength goes to the
  // filter of the current mode: 0.25 lands in _negative while _gray drops from 1 to 0.
  film->Mode = FilmMode::Negative;
  film->SetTime(0.25f);
  EXPECT_FLOAT_EQ(Filter(1, "_gray"), 0);
  EXPECT_FLOAT_EQ(Filter(1, "_negative"), 0.25f);
  // The first step of a normal film already clears both filters.
  film->SetFilm({0, 0, 0, 1}, 1, FilmMode::Normal, nullptr);
  EXPECT_FLOAT_EQ(Filter(0, "_negative"), 0);
  EXPECT_FLOAT_EQ(Filter(0, "_gray"), 0);
}

// Both cases use the same film, so each has to end with the film back at 0 before the next begins.
TEST_F(StageEffectsTest, AFlashFiresOncePerRepeatAndContinuesAtTheLastFiring) {
  engine::Node* node = engine::Node::Create("Film", root);
  node->AddComponent<engine::ui::Image>();
  auto* film = node->AddComponent<FilmController>();
  struct Case {
    int repeats;
    int framesToContinue;  // at 1/20 s a frame, firings every 0.1 s
  };
  // With no repeats the story continues within the call, after 0 frames. With two it continues
  // after 4 frames, 0.2 s, which is two intervals.
  for (const Case& c : {Case{0, 0}, Case{2, 4}}) {
    int done = 0;
    std::vector<float> strengths;
    film->Flash(c.repeats, 0.1f, {1, 1, 1, 1}, FilmMode::Add, [&] { ++done; });
    EXPECT_EQ(Until([&] {
                // Sampled before the check, so the round in which the story continues is recorded
                // too: one sample for no repeats, five for two.
                strengths.push_back(film->Time());
                return done > 0;
              }),
              c.framesToContinue)
        << c.repeats;
    EXPECT_EQ(done, 1);
    // Each firing jumps to full strength; the story goes on while the last one fades.
    EXPECT_EQ(std::count(strengths.begin(), strengths.end(), 1.0f), c.repeats) << c.repeats;
    // The last firing shows its peak one frame after the story has continued, outside the samples.
    // Two repeats thus give two peaks in the list and one more here, and no repeats still give
    // this one.
    Frames(1, kStageDt);
    EXPECT_FLOAT_EQ(film->Time(), 1);
    Frames(4, kStageDt);
    EXPECT_FLOAT_EQ(film->Time(), 0);
    EXPECT_EQ(done, 1);
  }
}

// Checks the zoom's end values first at once and then over time, with a different ease on each
// axis, and last that Scene cuts a running zoom short.
TEST_F(StageEffectsTest, AZoomShowsItsRectangleAndTheStageAlwaysCoversTheScreen) {
  auto* zoom = Add<ZoomController>("Zoom");
  auto* moved = Add<engine::RectTransform>("Position", zoom->GetNode());
  zoom->PositionTransform = moved;
  int done = 0;
  // The centre quarter, at once.
  zoom->Zoom(0, 0, 2, 0, nullptr, nullptr, [&] { ++done; }, false);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(zoom->GetNode()->LocalScale().x, 2);
  EXPECT_FLOAT_EQ(zoom->GetNode()->LocalScale().y, 2);
  EXPECT_FLOAT_EQ(moved->AnchoredPosition().x, 0);
  // The rectangle with its top-left corner at (100, 50), 320 wide, as the command passes it.
  const float x = 100, y = 50, w = 320, h = w * 9 / 16;
  // With these numbers the height is 180 and the scale 1280 / 320 = 4. The rectangle's centre lies
  // 380 left of the stage's centre and 220 above it, so the position goes the opposite way, to x
  // 640 - 100 - 160 = 380 and y 50 + 90 - 360 = -220.
  zoom->Zoom(640 - x - w / 2, y + h / 2 - 360, 1280 / w, 1, ZoomController::EaseIn, ZoomController::EaseOut,
             [&] { ++done; }, true);
  EXPECT_EQ(done, 2);  // asynchronous: at once
  float lowest = 100;
  // Ten frames cover the first half of the one-second zoom from scale 2 to 4. The scale may never
  // dip below its start, apart from the small rounding allowance.
  for (int i = 0; i < 10; ++i) {
    Frames(1, kStageDt);
    const float s = zoom->GetNode()->LocalScale().x;
    // Between the eases the shown part leaves 16:9; the larger ratio keeps the screen covered.
    lowest = std::min(lowest, s);
    EXPECT_GE(s, 2 - 1e-4f);
  }
  EXPECT_GE(Until([&] { return zoom->zoomEvent.IsDisposed(); }), 0);
  EXPECT_FLOAT_EQ(zoom->GetNode()->LocalScale().x, 4);
  EXPECT_FLOAT_EQ(moved->AnchoredPosition().x, 640 - x - w / 2);
  EXPECT_FLOAT_EQ(moved->AnchoredPosition().y, y + h / 2 - 360);
  // Still 2: an asynchronous zoom has already called back at its start and does not call again at
  // its end.
  EXPECT_EQ(done, 2);
  // Three frames into the one-second return, the zoom is still running when Scene is called.
  zoom->Cancel(1, nullptr, nullptr, nullptr, false);
  Frames(3, kStageDt);
  zoom->Scene();
  EXPECT_FLOAT_EQ(zoom->GetNode()->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(moved->AnchoredPosition().y, 0);
  // One and a half seconds, longer than the whole return would have taken.
  Frames(30, kStageDt);
  EXPECT_FLOAT_EQ(zoom->GetNode()->LocalScale().x, 1);  // stopped
}

// The eases are static functions, so no story is needed. EaseOut(0.5) is 0.5 * 1.5 = 0.75, and the
// two EaseInOut values add up to 1 because its halves mirror each other.
TEST(ZoomEaseTest, EasesMapTheEndsAndHalfway) {
  for (auto ease : {ZoomController::Linear, ZoomController::EaseIn, ZoomController::EaseOut, ZoomController::EaseInOut}) {
    EXPECT_FLOAT_EQ(ease(0), 0);
    EXPECT_FLOAT_EQ(ease(1), 1);
  }
  EXPECT_FLOAT_EQ(ZoomController::EaseIn(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(ZoomController::EaseOut(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(ZoomController::EaseInOut(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(ZoomController::EaseInOut(0.75f), 0.875f);
}

TEST_F(StageEffectsTest, ACaptionFadesInAlignedAndJumpsToItsEndWhileTheStorySkips) {
  auto* telop = Add<TelopController>("Telop");
  telop->GetNode()->AddComponent<engine::ui::CanvasGroup>();
  telop->TelopText = Add<engine::ui::Text>("Text", telop->GetNode());
  auto* group = telop->GetNode()->GetComponent<engine::ui::CanvasGroup>();
  int done = 0;
  // The script text holds a backslash and an n as two characters, and Show turns them into a real
  // line break.
  telop->Show("港\\n夜明け前", TelopAlign::right, 0.5f, [&] { ++done; });
  EXPECT_EQ(telop->TelopText->text, "港\n夜明け前");
  EXPECT_EQ(telop->TelopText->alignment, engine::ui::TextAnchor::LowerRight);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Frames(4, kStageDt);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  EXPECT_GE(Until([&] { return done > 0; }), 0);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // An alignment outside the three keeps the last one; a skipping story ends on the first frame.
  manager->Skip = 1;
  telop->Show("x", static_cast<TelopAlign>(7), 5, [&] { ++done; });
  EXPECT_EQ(telop->TelopText->alignment, engine::ui::TextAnchor::LowerRight);
  // Five seconds would take 100 frames; while skipping, the caption is complete after one.
  EXPECT_EQ(Until([&] { return done > 1; }), 1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  manager->Skip = -1;
  telop->Hide(0, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

// Starts from an inactive overlay, the case in which FadeIn has to cover the story itself before
// it can uncover it.
TEST_F(StageEffectsTest, TheOverlayCoversAndUncoversTheStoryAndRunsTheWorkInBetween) {
  auto* overlay = Add<SystemOverlayController>("SystemOverlay");
  overlay->canvasGroup = overlay->GetNode()->AddComponent<engine::ui::CanvasGroup>();
  overlay->GetNode()->AddComponent<engine::ui::Image>();
  overlay->SetColor({0, 0, 1, 1});
  EXPECT_FLOAT_EQ(overlay->rawImage()->color.b, 1);
  overlay->GetNode()->SetActive(false);
  int uncovered = 0;
  overlay->FadeIn([&] { ++uncovered; });
  // An inactive overlay first shows fully opaque, then fades over half a second.
  EXPECT_TRUE(overlay->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(overlay->canvasGroup->alpha, 1);
  // Half a second is ten frames; the allowance leaves room for the frames on which the fade starts
  // and ends.
  EXPECT_NEAR(Until([&] { return uncovered > 0; }), 11, 1);
  EXPECT_FALSE(overlay->GetNode()->ActiveSelf());
  // No real alpha is -1, so the last check also shows that the work ran at all.
  float alphaAtWork = -1;
  overlay->FadeOutIn([&] { alphaAtWork = overlay->canvasGroup->alpha; });
  EXPECT_TRUE(overlay->GetNode()->ActiveSelf());
  EXPECT_GE(Until([&] { return !overlay->GetNode()->ActiveSelf(); }), 0);
  EXPECT_FLOAT_EQ(alphaAtWork, 1);  // the work ran while the story was covered
}

// The tint has unequal channels, so a fade that touched anything but alpha would show in them.
TEST_F(StageEffectsTest, ATransitionLayerFadesKeepingItsTintAndTurns) {
  engine::Node* node = engine::Node::Create("Layer", root);
  auto* image = node->AddComponent<engine::ui::Image>();
  image->color = {0.5f, 0.25f, 1, 1};
  auto* layer = node->AddComponent<TransitionController>();
  layer->SetAlpha(0.4f);
  EXPECT_FLOAT_EQ(layer->Alpha(), 0.4f);
  EXPECT_FLOAT_EQ(image->color.g, 0.25f);
  layer->SetRotate({0, 0, 30});
  // The layer returns the degrees it stored, so they compare exactly, while the node's own angles
  // are checked within a tolerance.
  EXPECT_EQ(layer->Rotate(), (engine::Vector3{0, 0, 30}));
  EXPECT_NEAR(node->LocalEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(layer->transform(), node);
}

}  // namespace
}  // namespace adv
