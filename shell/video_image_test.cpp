/*
 * Tests video playback on a UI node by stepping the main loop one video frame at a time and
 * checking after which step each returned task completes. The fixture builds a node with a player
 * and a raw image, and each test adds the VideoImage or VideoClipImage it drives. Later tests
 * cover cancelling, texture size and reuse, and a scene that hides the shell's menu bar before it
 * plays a clip. Play and Prepare only start the work, so a test must run frames before it expects
 * a picture.
 */
#include "ui/widgets/video_image.h"

#include <gtest/gtest.h>

#include "engine/core/rect_transform.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/task/when_all.h"
#include "framework/frame_loop_fixture.h"
#include "framework/framework_services.h"
#include "shell/menu.h"

namespace kavro::controls::videoimage {
namespace {

class VideoImageTest : public kavro::testing::FrameLoopTest {
 protected:
  void SetUp() override {
    FrameLoopTest::SetUp();
    node = engine::Node::Create("video");
    // The clip below has no size of its own, so the render texture falls back to this one: 320
    // wide.
    node->AddComponent<engine::RectTransform>()->SetSizeDelta({320, 180});
    player = node->AddComponent<engine::media::VideoPlayer>();
    player->clip = std::make_shared<engine::media::VideoClip>("fx", 0, 0, 10, 200);
    raw = node->AddComponent<engine::ui::RawImage>();
  }
  // A tenth of a second: one video frame.
  static void Frames(int n) { FrameLoopTest::Frames(n, 0.1f); }
  template <class T>
  static bool Canceled(const engine::Task<T>& t) {
    // Accepts a faulted task as well as a cancelled one. The tests rely only on the task having
    // ended without success.
    return t.IsCanceled() || t.IsFaulted();
  }

  engine::Node* node = nullptr;
  engine::media::VideoPlayer* player = nullptr;
  engine::ui::RawImage* raw = nullptr;
};

TEST_F(VideoImageTest, PlayingGoesThroughPrepareStartAndFinish) {
  auto* image = node->AddComponent<VideoImage>();
  // With five frames, the second step shows frame 0, the next four show frames 1 to 4, and the
  // step after those reaches the loop point.
  player->clip->frameCount = 5;
  EXPECT_TRUE(image->WaitFinish().IsCompleted());  // nothing plays
  auto play = image->Play(nullptr, true);
  ASSERT_NE(image->RenderTexture(), nullptr);
  EXPECT_EQ(image->RenderTexture()->width(), 320);  // the player reports no size
  EXPECT_EQ(raw->texture, image->RenderTexture());
  Frames(1);  // prepared and started, no frame yet
  EXPECT_FALSE(play.IsCompleted());
  // The raw image stays hidden until a frame is decoded, so the still empty texture is never seen.
  EXPECT_FALSE(raw->Enabled());
  Frames(1);  // the first frame is decoded
  EXPECT_TRUE(play.IsCompletedSuccessfully());
  EXPECT_TRUE(raw->Enabled());
  EXPECT_TRUE(image->IsPlaying());
  auto finish = image->WaitFinish();
  Frames(4);
  EXPECT_FALSE(finish.IsCompleted());
  Frames(1);  // past the last frame: the loop point
  EXPECT_TRUE(finish.IsCompletedSuccessfully());
  EXPECT_FALSE(raw->Enabled());  // auto-hide
  // Playing is checked one step after the finish task completed, not in the same step.
  Frames(1);
  EXPECT_FALSE(image->IsPlaying());
}

// Both ends of a range are included: 10 to 13 renders four frames. Play completes with frame 10 on
// the second step, and the six further steps leave room for 11, 12 and 13 and the stop.
TEST_F(VideoImageTest, ARangeEndsAtItsEndFrameAndWithoutAutoHideStaysVisible) {
  auto* image = node->AddComponent<VideoImage>();
  auto play = image->Play(10, 13, nullptr, false);
  Frames(2);
  EXPECT_TRUE(play.IsCompletedSuccessfully());
  Frames(6);
  EXPECT_FALSE(image->IsPlaying());
  // The clip goes on to 200 frames, so the player has to be stopped at the end of the range; it
  // would not end there by itself.
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->RenderedFrames().front(), 10);
  EXPECT_EQ(player->RenderedFrames().back(), 13);
  EXPECT_TRUE(raw->Enabled());
}

TEST_F(VideoImageTest, NamedClipsPlayTheirFramesAndTheirAnimatorState) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 1, true});
  animator->AddState(0, {"B", 1, true});
  auto* image = node->AddComponent<VideoClipImage>();
  // Clips share one video and are found by adding up the entries before them. B starts at 60 + 10
  // = 70, and its 30 frames end at 99.
  image->Clips = {{"A", 60, 10, nullptr}, {"B", 30, 0, std::make_shared<engine::media::Material>()}};
  // An unknown name completes at once and renders nothing, so a caller that awaits it does not
  // hang.
  auto unknown = image->Play("C", true);
  EXPECT_TRUE(unknown.IsCompletedSuccessfully());
  EXPECT_TRUE(player->RenderedFrames().empty());
  auto play = image->Play("B", true);
  Frames(2);
  EXPECT_TRUE(play.IsCompletedSuccessfully());
  EXPECT_EQ(raw->material, image->Clips[1].Material);
  // An update by zero lets the animator take up the requested state without moving its time.
  animator->Update(0);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "B");
  Frames(40);
  EXPECT_EQ(player->RenderedFrames().front(), 70);
  EXPECT_EQ(player->RenderedFrames().back(), 99);
  animator->Update(0);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");  // hidden at the end
}

// Whoever awaits a stage must be released when that stage can no longer happen. Stop ends a
// pending Play, and a new Play ends the WaitFinish of the one before.
TEST_F(VideoImageTest, StopAndASecondPlayCancelPendingStages) {
  auto* image = node->AddComponent<VideoImage>();
  auto play = image->Play(nullptr, false);
  Frames(1);
  image->Stop();
  EXPECT_TRUE(Canceled(play));
  EXPECT_FALSE(player->isPlaying());

  auto first = image->Play(nullptr, false);
  Frames(2);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  auto finish = image->WaitFinish();
  auto second = image->Play(nullptr, false);
  EXPECT_TRUE(Canceled(finish));
  Frames(3);
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  // A later prepare clears and reuses the texture.
  auto texture = image->RenderTexture();
  image->Stop();
  auto prepared = image->Prepare();
  EXPECT_EQ(image->RenderTexture(), texture);
  // The earlier playback drew into this same texture, so without the clearing its last picture
  // would still be there.
  EXPECT_EQ(texture->GetPixel(0, 0), engine::media::Pixel{});
  Frames(1);
  EXPECT_TRUE(prepared.IsCompletedSuccessfully());
}

TEST_F(VideoImageTest, ACancelledPrepareInsidePlayIsIgnoredAndPlayOnAwakePlays) {
  auto* image = node->AddComponent<VideoImage>();
  auto play = image->Play(nullptr, false);
  auto prepare = image->Prepare();  // cancels the prepare Play awaits: playing goes on
  Frames(2);
  EXPECT_TRUE(play.IsCompletedSuccessfully());
  EXPECT_TRUE(prepare.IsCompletedSuccessfully());
  image->Stop();

  engine::Node* other = engine::Node::Create("other");
  other->AddComponent<engine::RectTransform>();
  auto* otherPlayer = other->AddComponent<engine::media::VideoPlayer>();
  otherPlayer->clip = player->clip;
  other->AddComponent<engine::ui::RawImage>();
  // The flag is set after AddComponent has returned, so it has to take effect in the frames that
  // follow.
  other->AddComponent<VideoImage>()->PlayOnAwake = true;
  Frames(3);
  EXPECT_TRUE(other->GetComponent<VideoImage>()->IsPlaying());
}

TEST_F(VideoImageTest, TheTextureTakesThePlayersSizeWhenItHasOne) {
  player->clip->width = 640;
  player->clip->height = 360;
  auto* image = node->AddComponent<VideoImage>();
  auto prepared = image->Prepare();
  // Read before any frame has run: Prepare creates the texture at once, and the clip's 640 by 360
  // wins over the node's 320 by 180.
  EXPECT_EQ(image->RenderTexture()->width(), 640);
  EXPECT_EQ(image->RenderTexture()->height(), 360);
  Frames(1);
  EXPECT_TRUE(prepared.IsCompleted());
}

TEST_F(VideoImageTest, TheVideoSceneHidesTheMenuBarWithoutAnimation) {
  engine::Node* bar = engine::Node::Create("menu");
  auto* menuAnimator = bar->AddComponent<engine::media::Animator>();
  auto* menu = bar->AddComponent<scenes::game::Menu>();
  engine::Node* mask = engine::Node::Create("mask", bar);
  menu->Mask = engine::Ref<engine::Node>(mask);
  // Both flags start out true, so the checks below can pass only if the scene's initialization
  // cleared them.
  menuAnimator->SetBool("IsShow", true);
  menuAnimator->SetBool("WithAnimation", true);
  // The shell's menu bar, reached through the services as the client installs them.
  struct ShellMenu : core::FrameworkServices {
    engine::Task<void> SetShellMenuEnabled(bool enable, bool withAnimation, bool mask) override {
      return scenes::game::Menu::SetEnableOnShell(enable, withAnimation, mask);
    }
  } shellMenu;
  core::ScopedFrameworkServices services(&shellMenu);
  auto* scene = engine::Node::Create("scene")->AddComponent<VideoImageScene>();
  auto init = scene->InitializeAsync();
  EXPECT_TRUE(init.IsCompletedSuccessfully());
  EXPECT_FALSE(menuAnimator->GetBool("IsShow"));
  EXPECT_FALSE(menuAnimator->GetBool("WithAnimation"));
  EXPECT_FALSE(mask->ActiveSelf());
  // Destroying the bar must also clear Menu::Instance. The call after it then finds no menu and
  // returns a completed task.
  engine::Object::DestroyImmediate(bar);
  EXPECT_EQ(scenes::game::Menu::Instance, nullptr);
  EXPECT_TRUE(scenes::game::Menu::SetEnableOnShell(true, true, true).IsCompleted());  // no menu: nothing

  auto* image = node->AddComponent<VideoClipImage>();
  // Three frames from 0 end at frame 2. Eight steps are more than enough for the start, the three
  // frames and the hiding at the end.
  image->Clips = {{"Intro", 3, 0, nullptr}};
  player->clip->frameCount = 3;
  scene->VideoClipImage = engine::Ref<VideoClipImage>(image);
  scene->Play("Intro");
  Frames(8);
  EXPECT_EQ(player->RenderedFrames().back(), 2);
  EXPECT_FALSE(raw->Enabled());
}

}  // namespace
}  // namespace kavro::controls::videoimage
