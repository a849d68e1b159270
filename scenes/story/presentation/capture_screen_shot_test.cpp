// The save screenshot: its rectangle, requests served after the camera's next render, and the
// callbacks of requests nobody can serve.
#include "scenes/story/presentation/capture_screen_shot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/graphics.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace adv {
namespace {

// The camera renders in each frame, so a tick of the main loop is enough to bring a capturer on
// the same node its OnPostRender.
class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() {
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    engine::ui::UISystem::AttachToMainLoop();
    node = engine::Node::Create("StoryCamera");
    camera = node->AddComponent<engine::ui::Camera>();
    camera->renderEachFrame = true;
    node->AddComponent<CaptureScreenShot>();
  }
  // Tests that destroy the node themselves set it to null, which keeps it from being destroyed
  // twice here.
  ~CaptureTest() override {
    if (node) engine::Object::DestroyImmediate(node);
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::DetachFromMainLoop();
    engine::World::Reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(1.0 / 60);
  }
  engine::Node* node = nullptr;
  engine::ui::Camera* camera = nullptr;
};

TEST_F(CaptureTest, TheRectangleIsTheCentredSixteenByNine) {
  struct Case {
    int w, h;
    engine::Rect rect;
  };
  // The longer side is cut and the cut is shared equally: 2340x1080 keeps 1080 * 16 / 9 = 1920
  // columns from (2340 - 1920) / 2 = 210. On 1080x1920 the height is 607.5, expected as 608, which
  // leaves (1920 - 608) / 2 = 656 below.
  const std::vector<Case> cases = {{2340, 1080, {210, 0, 1920, 1080}},
                                   {1024, 768, {0, 96, 1024, 576}},
                                   {1280, 720, {0, 0, 1280, 720}},
                                   {1080, 1920, {0, 656, 1080, 608}}};
  for (const Case& c : cases) EXPECT_EQ(CaptureScreenShot::CaptureRect(c.w, c.h), c.rect) << c.w << "x" << c.h;
}

TEST_F(CaptureTest, TwoRequestsInAFrameMakeOneCaptureAndOnlyTheSecondCallbackRuns) {
  engine::ui::Screen::SetSize(2340, 1080);
  std::vector<std::string> calls;
  CaptureScreenShot::Capture([&] { calls.push_back("first"); });
  CaptureScreenShot::Capture([&] { calls.push_back("second"); });
  // Capture only records the request; nothing is read before a render.
  EXPECT_FALSE(CaptureScreenShot::Image());
  Frames(1);
  auto picture = CaptureScreenShot::Image();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 1920);
  EXPECT_EQ(picture->height(), 1080);
  EXPECT_EQ(picture->format(), engine::media::TextureFormat::RGB24);
  EXPECT_EQ(picture->ApplyCount(), 1);
  // The picture is ready a step before its callback, which runs in one of the following frames.
  EXPECT_TRUE(calls.empty());
  Frames(3);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_EQ(CaptureScreenShot::Image(), picture);  // nothing more was asked
}

TEST_F(CaptureTest, ARequestNobodyCanServeStillCallsBack) {
  int called = 0;
  CaptureScreenShot::Capture([&] { ++called; });
  engine::Object::DestroyImmediate(node);
  node = nullptr;
  // Destroying the capturer has to answer the pending request, or its caller would wait forever.
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(CaptureScreenShot::Instance());
  // No capturer at all: at once, with no picture.
  CaptureScreenShot::Capture([&] { ++called; });
  EXPECT_EQ(called, 2);
  EXPECT_FALSE(CaptureScreenShot::Image());
}

TEST_F(CaptureTest, ACapturerGoneBeforeTheFrameEndsCallsBackOnceAndReadsNothing) {
  engine::ui::Screen::SetSize(1280, 720);
  int called = 0;
  CaptureScreenShot::Capture([&] { ++called; });
  // Rendering directly, outside a tick, starts the capture without letting the frame end.
  camera->Render();  // the capture starts...
  engine::Object::DestroyImmediate(node);  // ...and the scene goes before the frame ends
  node = nullptr;
  EXPECT_EQ(called, 1);
  Frames(3);
  // The capture already under way must not call back again after the destruction has answered for
  // it.
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(CaptureScreenShot::Image());
}

}  // namespace
}  // namespace adv
