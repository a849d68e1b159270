// The frame timing service and the performance overlay on a scripted clock: sub-phase totals
// with repeated and missing sub-phases, the frame time, the first pre-cull, the bar against the
// budget, the once-a-second text and the memory line.
#include "debug/profiling/custom_player_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "debug/profiling/precull_notificate.h"
#include "debug/profiling/profiling_meter.h"
#include "debug/profiling/profiling_ui.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "engine/platform/plugin_class.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_system.h"

namespace profiling {
namespace {

using engine::LoopKey;

float g_now = 0;
float Scripted() { return g_now; }

// Spends scripted time in the animators' sub-phase.
class SlowAnimator : public engine::CloneableComponent<SlowAnimator> {
 public:
  UpdatePass GetUpdatePass() const override { return UpdatePass::Animator; }
  void Update() override { g_now += 0.003f; }
};

class ProfilingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 100;
    engine::World::AttachToMainLoop();
    engine::ui::UISystem::AttachToMainLoop();
    CustomPlayerLoop::SetClock(&Scripted);
    // Each step spends a known time: behaviours 4 ms, late 1 ms, each fixed step 1 + 2 ms,
    // drawing 2 ms to the cameras' cull and 3 ms after.
    engine::MainLoop::Subscribe(engine::Phase::Update, 0, [] { g_now += 0.004f; });
    engine::MainLoop::Subscribe(engine::Phase::LateUpdate, 0, [] { g_now += 0.001f; });
    engine::FrameLoop::SetWork(LoopKey::FixedBehaviourUpdate, [] { g_now += 0.001f; });
    engine::FrameLoop::SetWork(LoopKey::PhysicsFixedStep, [] { g_now += 0.002f; });
    engine::FrameLoop::SetWork(LoopKey::GraphicsFinish, [] {
      g_now += 0.002f;
      engine::ui::Camera::CullAll();
      g_now += 0.003f;
    });
  }
  void TearDown() override {
    engine::ui::Camera::SetRendersOnSeparateThread(false);
    engine::ui::UISystem::DetachFromMainLoop();
    engine::World::Reset();
  }
  static engine::ui::Camera* NewCamera(const char* name) {
    return engine::Node::Create(name)->AddComponent<engine::ui::Camera>();
  }
};

TEST_F(ProfilingTest, TheTotalsOfTheLastFrameWithRepeatedAndMissingSubPhases) {
  engine::Node::Create("Animated")->AddComponent<SlowAnimator>();
  CustomPlayerLoop::Init();
  engine::FrameLoop::SetFixedSteps(3);
  engine::MainLoop::Tick(0.016);
  EXPECT_NEAR(CustomPlayerLoop::GetUpdateTime(), 0.004f, 5e-5);
  EXPECT_NEAR(CustomPlayerLoop::GetLateUpdateTime(), 0.001f, 5e-5);
  EXPECT_NEAR(CustomPlayerLoop::GetFixedUpdateTime(), 0.003f, 5e-5);  // three runs summed
  EXPECT_NEAR(CustomPlayerLoop::GetPhysicsTime(), 0.006f, 5e-5);
  EXPECT_NEAR(CustomPlayerLoop::GetAnimatorUpdateTime(), 0.003f, 5e-5);
  EXPECT_NEAR(CustomPlayerLoop::GetRenderingTime(), 0.005f, 5e-5);
  // From the first point to the end of the drawing: everything above.
  EXPECT_NEAR(CustomPlayerLoop::GetLastExecuteTime(), 0.004f + 0.001f + 0.009f + 0.003f + 0.005f, 5e-5);
  EXPECT_EQ(CustomPlayerLoop::GetGfxWaitForPresent(), 0.0f);  // no camera culled
  // Unprofiled keys read 0, and so do fixed steps in a frame without them.
  EXPECT_EQ(CustomPlayerLoop::GetProfilingTime(LoopKey::InputEvents), 0.0f);
  engine::FrameLoop::SetFixedSteps(0);
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(CustomPlayerLoop::GetFixedUpdateTime(), 0.0f);
  EXPECT_EQ(CustomPlayerLoop::GetPhysicsTime(), 0.0f);

  // A tree without the fixed-step phase: its sub-phases get no points and read 0; the
  // rendering timer exists even when not asked for.
  auto loop = engine::FrameLoop::Default();
  std::erase_if(loop, [](const engine::LoopSystem& p) { return p.key == LoopKey::FixedUpdatePhase; });
  engine::FrameLoop::Install(CustomPlayerLoop::AppendProfilingLoopSystem(loop, {LoopKey::BehaviourUpdate,
                                                                               LoopKey::PhysicsFixedStep}));
  engine::FrameLoop::SetFixedSteps(3);
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(CustomPlayerLoop::GetPhysicsTime(), 0.0f);
  EXPECT_NEAR(CustomPlayerLoop::GetUpdateTime(), 0.004f, 5e-5);
  EXPECT_NEAR(CustomPlayerLoop::GetRenderingTime(), 0.005f, 5e-5);
  EXPECT_EQ(CustomPlayerLoop::GetAnimatorUpdateTime(), 0.0f);
}

TEST_F(ProfilingTest, TheFirstPreCullOfAFrameMeasuresTheWaitForPresent) {
  CustomPlayerLoop::Init();
  auto* first = NewCamera("First");
  auto* second = NewCamera("Second");
  first->GetNode()->AddComponent<PrecullingNotificate>();
  second->GetNode()->AddComponent<PrecullingNotificate>();
  engine::MainLoop::Tick(0.016);
  EXPECT_NEAR(CustomPlayerLoop::GetGfxWaitForPresent(), 0.002f, 5e-5);
  // A later pre-cull of the same frame changes nothing; the next frame starts afresh.
  CustomPlayerLoop::OnPreCulling();
  g_now += 1;
  CustomPlayerLoop::OnPreCulling();
  engine::Object::DestroyImmediate(first->GetNode());
  engine::Object::DestroyImmediate(second->GetNode());
  engine::MainLoop::Tick(0.016);
  EXPECT_LT(CustomPlayerLoop::GetGfxWaitForPresent(), 0.0f);  // the stray pre-cull came before the drawing
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(CustomPlayerLoop::GetGfxWaitForPresent(), 0.0f);
}

// The overlay with its text and its five segments.
struct Overlay {
  ProfilingUI* ui;
  std::vector<engine::RectTransform*> meters;
};
Overlay MakeOverlay() {
  engine::Node* root = engine::Node::Create("Profiling");
  root->SetActive(false);
  Overlay o{root->AddComponent<ProfilingUI>(), {}};
  o.ui->frameRateText = engine::Node::Create("Text", root)->AddComponent<engine::ui::Text>();
  engine::Node* bar = engine::Node::Create("Bar", root);
  o.ui->mainThreadMeter = bar->AddComponent<ProfilingMeter>();
  for (int i = 0; i < 5; ++i) {
    engine::Node* segment = engine::Node::Create("Segment", bar);
    auto* rect = segment->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({0, 20});
    o.ui->mainThreadMeter->meters.emplace_back(rect);
    o.meters.push_back(rect);
  }
  root->SetActive(true);
  return o;
}

TEST_F(ProfilingTest, TheBarSplitsTheFrameAgainstTheBudget) {
  CustomPlayerLoop::Init();
  engine::Time::SetTargetFrameRate(30);
  auto o = MakeOverlay();
  engine::MainLoop::Tick(0.016);
  engine::MainLoop::Tick(0.016);  // the overlay reads the frame before
  // A budget of 1/30 s: 5 ms of script is 15 units, the bar's segments side by side.
  const auto width = [&](int i) { return o.meters[i]->SizeDelta().x; };
  EXPECT_NEAR(width(ProfilingUI::MeterIdxScript), 0.005f * 30 * 100, 0.05);
  EXPECT_NEAR(width(ProfilingUI::MeterIdxPhysics), 0, 0.05);
  EXPECT_NEAR(width(ProfilingUI::MeterIdxRendeing), 0.005f * 30 * 100, 0.05);
  EXPECT_NEAR(width(ProfilingUI::MeterIdxOther), 0, 0.05);
  EXPECT_NEAR(o.meters[ProfilingUI::MeterIdxRendeing]->AnchoredPosition().x, width(0) + width(1) + width(2), 0.05);
  EXPECT_EQ(o.meters[2]->SizeDelta().y, 20);
  // With a separate render thread the wait for present leaves the frame and the drawing.
  engine::ui::Camera::SetRendersOnSeparateThread(true);
  auto* camera = NewCamera("Main");
  auto* disabled = NewCamera("Off");
  disabled->SetEnabled(false);
  auto o2 = MakeOverlay();
  engine::MainLoop::Tick(0.016);  // the overlay starts: enabled cameras get the hook
  EXPECT_NE(camera->GetNode()->GetComponent<PrecullingNotificate>(), nullptr);
  EXPECT_EQ(disabled->GetNode()->GetComponent<PrecullingNotificate>(), nullptr);
  engine::MainLoop::Tick(0.016);
  EXPECT_NEAR(o2.meters[ProfilingUI::MeterIdxRendeing]->SizeDelta().x, 0.003f * 30 * 100, 0.05);
  engine::Time::SetTargetFrameRate(0);  // 1/60 s
  engine::MainLoop::Tick(0.016);
  EXPECT_NEAR(o2.meters[ProfilingUI::MeterIdxScript]->SizeDelta().x, 0.005f * 60 * 100, 0.05);
}

TEST_F(ProfilingTest, TheTextCountsTheFramesOfEachWholeSecondAndTheMemory) {
  CustomPlayerLoop::Init();
  auto o = MakeOverlay();
  // The window starts at second 0: the first frame closes it at once.
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(o.ui->frameRateText->text, "FPS: 1 (0.00ms)\nMem: 0.00MB");
  engine::platform::PluginClass::Install(kMemoryPluginClass, kMemoryPluginMethod, [] { return std::int64_t{308480}; });
  auto o2 = MakeOverlay();
  o.ui->ToggleActive();
  EXPECT_FALSE(o.ui->GetNode()->ActiveSelf());
  o2.ui->frameRateText->text = "";
  engine::MainLoop::Tick(0.016);  // closes its own first window
  g_now = 101.0f;
  for (int i = 0; i < 58; ++i) {
    engine::MainLoop::Tick(0.016);
    if (i < 57) {
      EXPECT_EQ(o2.ui->frameRateText->text.find("FPS: 58"), std::string::npos);
    }
    g_now = 101.0f + 0.01f * static_cast<float>(i);
  }
  g_now = 102.0f;
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(o2.ui->frameRateText->text.substr(0, 8), "FPS: 58 ") << o2.ui->frameRateText->text;
  EXPECT_NE(o2.ui->frameRateText->text.find("\nMem: 301.25MB"), std::string::npos) << o2.ui->frameRateText->text;
}

}  // namespace
}  // namespace profiling
