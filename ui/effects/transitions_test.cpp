/*
 * Steps presentation components through simulated frames by hand and reads back what they leave on
 * animators, materials, images and textures. A typical test builds nodes, adds the component,
 * calls Frame or Frames so that its start and update hooks run, and then compares. Asynchronous
 * operations are not awaited: the returned task is kept and IsCompleted is read between frames.
 * Many expected numbers are derived from the sizes and times set in the same test, so changing an
 * input means working them out again.
 */
#include "ui/effects/transitions.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::controls {
namespace {

using engine::media::Animator;
using transitionanimator::TransitionAnimation;

class TransitionsTest : public testing::EffectsTest {
 protected:
  // Showing (0.5 s) -> Show and Hiding (0.5 s) -> Hide on the bool "Show".
  static Animator* AddTransitionAnimator(engine::Node* node) {
    auto* animator = node->AddComponent<Animator>();
    for (const char* name : {"Hide", "Showing", "Show", "Hiding"}) animator->AddState(0, {name, 0.5f});
    using Mode = Animator::Condition::Mode;
    // The bool is tested only in the resting states Hide and Show. The two moving states carry no
    // condition and leave by time, so a show or hide that has begun plays to its end.
    animator->AddTransition(0, {"Hide", "Showing", {{Mode::If, "Show"}}});
    animator->AddTransition(0, {"Showing", "Show", {}, true, 1});
    animator->AddTransition(0, {"Show", "Hiding", {{Mode::IfNot, "Show"}}});
    animator->AddTransition(0, {"Hiding", "Hide", {}, true, 1});
    return animator;
  }
};

TEST_F(TransitionsTest, ShowAndHide) {
  engine::Node* node = engine::Node::Create("transition");
  Animator* animator = AddTransitionAnimator(node);
  auto* transition = node->AddComponent<TransitionAnimation>();
  Frame();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));

  // Forced: done in the same frame, in "Show".
  auto shown = transition->Show(true);
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
  EXPECT_EQ(transition->State, transitionanimator::TransitionState::Show);

  // Animated: waits for "Hide".
  auto hidden = transition->Hide(false);
  EXPECT_FALSE(hidden.IsCompleted());
  // These frames must cover the whole 0.5 s Hiding state, since the task completes only once Hide
  // is reached.
  Frames(90);
  EXPECT_TRUE(hidden.IsCompleted());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));

  // Already hidden: finishes as soon as the animator is in "Hide".
  auto again = transition->Hide(false);
  Frames(2);
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(transition->FadeInOut().IsCompleted());
  // No transition in this animator uses the trigger, so nothing consumes it and it can still be
  // read here.
  EXPECT_TRUE(animator->IsTriggerSet("FadeInOutEffect"));
}

TEST_F(TransitionsTest, FrameRectangleSnapsToPixels) {
  engine::ui::Screen::SetSize(1920, 1080);
  auto shader = engine::media::Shader::Register("UI/Frame");
  // x from 100.6 to 300.2, y from 10.2 to 20.7.
  engine::Node* node = Box(canvasNode, "frame", {200.4f, 15.45f}, {199.6f, 10.5f});
  auto* frame = node->AddComponent<uiframe::UIFrame>();
  frame->Shader = shader;
  frame->Size = 3;
  Frame();
  ASSERT_TRUE(frame->material);
  const engine::Vector4 r = frame->material->GetVector("_rect");
  // The left edge rounds down and the width is cut: 100.6 - 960 = -859.4 gives -860, and 199.6
  // gives 199. Vertically both round up: 10.2 - 540 = -529.8 gives -529, and 10.5 gives 11.
  EXPECT_EQ(r.x, -860);
  EXPECT_EQ(r.z, 199);
  EXPECT_EQ(r.y, std::ceil(10.2f - 540));
  EXPECT_EQ(r.w, 11);
  EXPECT_EQ(frame->material->GetInt("Size"), 3);
  // The frame is decoration, so it must not take pointer hits from what lies under it.
  EXPECT_FALSE(frame->raycastTarget);
  EXPECT_EQ(frame->material->GetVector("ScreenSize"), (engine::Vector4{1920, 1080, 0, 0}));
  const int writes = frame->material->WriteCount();
  Frame();
  EXPECT_EQ(frame->material->WriteCount(), writes);  // unchanged transform: nothing sent
  // One pixel to the right gives 101.6 - 960 = -858.4, which rounds down to -859 and shows that a
  // move sends the rectangle again.
  node->SetLocalPosition(node->LocalPosition() + engine::Vector3{1, 0, 0});
  Frame();
  EXPECT_EQ(frame->material->GetVector("_rect").x, -859);
}

TEST_F(TransitionsTest, MaskRectangleThroughACamera) {
  engine::ui::Screen::SetSize(1000, 500);
  engine::Node* cameraNode = engine::Node::Create("camera");
  auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
  cameraNode->SetPosition({100, 0, 0});
  canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  engine::Node* node = Box(canvasNode, "mask", {300, 200}, {100.5f, 50});
  auto* image = node->AddComponent<engine::ui::Image>();
  auto texture = std::make_shared<engine::media::Texture2D>(64, 32);
  image->sprite = engine::media::Sprite::Create(texture, {0, 0, 32, 16});
  // Makes a trimmed sprite: the full sprite is 64x32, but its picture fills only the 32x16 texture
  // area given to Create, placed 16 and 8 pixels in.
  image->sprite->rect = {0, 0, 64, 32};
  image->sprite->textureRectOffset = {16, 8};
  auto* child = Box(node, "masked", {300, 200}, {10, 10})->AddComponent<engine::ui::Image>();
  auto* mask = node->AddComponent<mask2d::Mask2D>();
  mask->Shader = engine::media::Shader::Register("UI/Mask2D");
  Frame();
  const auto& m = mask->material();
  ASSERT_TRUE(m);
  // Screen x = world x - 100 + 500; the rectangle is centred on the screen origin.
  const engine::Vector4 r = m->GetVector("_rect");
  // The left edge is 300 - 100.5 / 2 = 249.75, so the result is 149.75. Unlike the frame's
  // rectangle, the mask's keeps its fractions.
  EXPECT_FLOAT_EQ(r.x, 249.75f - 100 + 500 - 500);
  EXPECT_FLOAT_EQ(r.z, 100.5f);
  // Where the picture lies within the full sprite, as fractions: offset 16/64 and 8/32, size 32/64
  // and 16/32.
  EXPECT_EQ(m->GetVector("MaskScreenRect"), (engine::Vector4{0.25f, 0.25f, 0.5f, 0.5f}));
  // The picture's area as fractions of the texture: 32/64 by 16/32 from the corner.
  EXPECT_EQ(m->GetVector("MaskTextureRect"), (engine::Vector4{0, 0, 0.5f, 0.5f}));
  EXPECT_EQ(m->GetTexture("Mask"), texture);
  // The mask material goes to the images below the mask, not to the image that supplies the mask
  // shape.
  EXPECT_EQ(child->material, m);
  EXPECT_NE(image->material, m);
  engine::ui::Screen::SetSize(2000, 500);
  Frame();
  // Half the width is now 1000 and cancels out just as 500 did, so x is still 149.75 after the
  // resize.
  EXPECT_FLOAT_EQ(m->GetVector("_rect").x, 249.75f - 100 + 1000 - 1000);
  // The screen size is static state and would otherwise carry over into later tests.
  engine::ui::Screen::Reset();
}

TEST_F(TransitionsTest, ImageSequence) {
  auto* image = Target(canvasNode, "seq", {100, 100}, {10, 10});
  auto* effect = image->GetNode()->AddComponent<imageeffect::ImageEffect>();
  EXPECT_TRUE(effect->Run().IsCompleted());  // no sprites
  for (int i = 0; i < 4; ++i) effect->Sprites.push_back(testing::ContentFixture::MakeSprite(1, 1, {}));
  // An eighth of a second is exact in binary, so summed frame times meet the interval boundaries
  // without rounding error.
  effect->Interval = 0.125f;
  Frame(0.125);
  auto run = effect->Run();
  EXPECT_EQ(image->sprite, effect->Sprites[0]);
  Frames(3, 0.125);
  EXPECT_EQ(image->sprite, effect->Sprites[3]);
  EXPECT_FALSE(run.IsCompleted());
  Frame(0.125);  // four intervals after the start
  EXPECT_TRUE(run.IsCompleted());
  // A sequence that ends without looping hides the image and drops its sprite, so the last picture
  // does not stay on screen.
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(image->sprite, nullptr);

  // A run superseded by a new one completes when the new one starts.
  auto first = effect->Run();
  // The flag makes the next update start a run, with no call to Run.
  effect->IsTrigger = true;
  Frame(0.01);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(image->Enabled());
  effect->IsLoop = true;
  // Ten intervals last 1.25 s against 0.5 s for one pass, so the image would be disabled by now if
  // the sequence did not wrap.
  Frames(10, 0.125);
  EXPECT_TRUE(image->Enabled());
}

TEST_F(TransitionsTest, MaterialsCrossFade) {
  engine::Node* node = engine::Node::Create("switch");
  auto* sw = node->AddComponent<switchmaterialalpha::SwitchMaterialAlpha>();
  auto a = std::make_shared<engine::media::Material>();
  auto b = std::make_shared<engine::media::Material>();
  a->SetColor({1, 0, 0, 1});
  sw->Materials = {a, b};
  const struct {
    float t, alpha;
  } cycle[] = {{0, 0}, {0.075f, 0.5f}, {0.15f, 1}, {2.75f, 1}, {2.825f, 0.5f}, {2.9f, 0}, {3, 0}};
  // With the default times a cycle is 0.15 s in, 2.6 s held and 0.15 s out, 2.9 s in all. The
  // fade-out therefore starts at 2.75 and is half done at 2.825; past 2.9 the alpha stays 0.
  for (const auto& c : cycle) EXPECT_NEAR(sw->AlphaAt(c.t), c.alpha, 1e-4) << c.t;
  const double dt = 1.0 / 64;
  Frame(dt);  // starts
  int frames = 0;
  // The frame limit ends the loop with a failed check, not a hang, if the index never moves.
  while (sw->Index() == 0 && frames < 1000) {
    Frame(dt);
    ++frames;
    if (frames == 5) {
      // Five frames are 0.078 s, an alpha of about 0.52. The tolerance is just over one frame's
      // step of 0.104.
      EXPECT_NEAR(a->color().a, 5 * dt / 0.15, 0.11);
    }
  }
  // Every 2.9 s the next material begins, its fade-in keeping the phase.
  EXPECT_NEAR(frames, 2.9 * 64, 1.5);
  EXPECT_EQ(sw->Index(), 1);
  EXPECT_EQ(a->color().a, 0);
  EXPECT_EQ(a->color().r, 1);
  // The time left over after 2.9 s is less than one frame and counts towards the next fade-in, so
  // the alpha is above 0 but at most one frame's step.
  EXPECT_LE(b->color().a, dt / 0.15 + 1e-4);
  EXPECT_GT(b->color().a, 0);

  // One material shows fully and the object goes inactive.
  engine::Node* single = engine::Node::Create("single");
  auto* one = single->AddComponent<switchmaterialalpha::SwitchMaterialAlpha>();
  auto c = std::make_shared<engine::media::Material>();
  one->Materials = {c};
  Frame();
  EXPECT_EQ(c->color().a, 1);
  EXPECT_FALSE(single->ActiveSelf());
}

TEST_F(TransitionsTest, CaptureRestoresCanvases) {
  engine::Node* cameraNode = engine::Node::Create("camera");
  auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
  auto* capture = cameraNode->AddComponent<cameracapture::CameraCapture>();
  canvas->sortingOrder = 5;
  canvas->renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  capture->Canvases = {canvas};
  auto texture = capture->Capture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 1808);
  EXPECT_EQ(texture->height(), 1017);
  EXPECT_EQ(texture->depth(), 16);
  EXPECT_EQ(texture->format(), engine::media::RenderTextureFormat::RGB565);
  ASSERT_EQ(camera->Renders().size(), 1u);
  EXPECT_EQ(camera->Renders()[0].target, texture);
  ASSERT_EQ(camera->Renders()[0].canvases.size(), 1u);
  // The canvas with sorting order 5 is expected at plane distance 6 while the camera renders.
  EXPECT_EQ(camera->Renders()[0].canvases[0].planeDistance, 6);
  // The camera must let go of the texture, or its later renders would go there too.
  EXPECT_EQ(camera->targetTexture, nullptr);
  // After a capture the canvas is in ScreenSpaceOverlay, not in the WorldSpace mode it had before.
  EXPECT_EQ(canvas->renderMode, engine::ui::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->worldCamera, nullptr);
  EXPECT_EQ(capture->Capture(), texture);  // the same texture every time
  engine::Object::DestroyImmediate(capture);
  // The component owns the texture and destroys it with itself, so callers must not use it beyond
  // the component's life.
  EXPECT_TRUE(texture->IsDestroyed());
}

}  // namespace
}  // namespace kavro::controls
