// Speed of a wipe's screen capture on a 2532 x 1170 screen, the render target and the capture
// texture kept from one capture to the next.
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "scenes/story/presentation/background_controller.h"

namespace {

// Builds a 1280 x 720 stage with a canvas, a camera and a background, then times CaptureScreen
// alone.
void BM_WipeCaptureOfAWideScreen(benchmark::State& state) {
  // The loop and the world are global state, so both start afresh before the stage is built.
  engine::MainLoop::Reset();
  engine::World::Reset();
  engine::World::AttachToMainLoop();
  engine::ui::Screen::SetSize(2532, 1170);
  engine::Node* root = engine::Node::Create("ADVScene");
  root->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  engine::Node* cameraNode = engine::Node::Create("StoryCamera", root);
  auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
  engine::Node* node = engine::Node::Create("Background", root);
  node->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
  node->AddComponent<engine::ui::RawImage>();
  auto* background = node->AddComponent<adv::BackgroundController>();
  background->storyCamera = camera;
  background->storyCanvas = canvas;
  engine::MainLoop::Tick(1.0 / 60);
  // One capture outside the timed loop, so creating the kept target and texture is not counted.
  background->CaptureScreen();
  // DoNotOptimize counts as a use of the result, so the compiler cannot drop it as unneeded.
  for (auto _ : state) benchmark::DoNotOptimize(background->CaptureScreen());
  // The stage is destroyed before the world is reset, and the global screen size is reset too.
  engine::Object::DestroyImmediate(root);
  engine::ui::Screen::Reset();
  engine::World::Reset();
}
BENCHMARK(BM_WipeCaptureOfAWideScreen)->Unit(benchmark::kMillisecond);

}  // namespace
