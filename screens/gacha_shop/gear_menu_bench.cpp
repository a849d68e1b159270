// One frame of the shop's menu while a move snaps across the wrap: 3 x 12 entries bent onto the
// arc, the gear's fourteen parts turned.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/content_system.h"
#include "engine/core/rect_transform.h"
#include "engine/media/audio_clip.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "shell/layout_nodes.h"

namespace {

using kavro::scenes::shop::shop::GearScrollView;
namespace layout = kavro::scenes::shop::layout;

constexpr int kCycle = 12;

void BM_GearMenuFrameAcrossTheWrap(benchmark::State& state) {
  engine::MainLoop::Reset();
  engine::World::Reset();
  engine::World::AttachToMainLoop();
  engine::ui::UISystem::Reset();
  engine::ui::UISystem::AttachToMainLoop();
  // The tick sound, so that its clip is loaded once and kept.
  engine::content::ContentSystem::Reset();
  auto catalog = std::make_shared<engine::content::Catalog>("sounds");
  catalog->Add("SE/main_SE034.wav", engine::media::AssetType::AudioClip,
               [] { return std::make_shared<engine::media::AudioClip>(0.2f); });
  engine::content::ContentSystem::AddLocator(catalog);
  engine::Node* root = kavro::scenes::layout::Rect("Shop", nullptr, {960, 540}, {1920, 1080});
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  GearScrollView* view = layout::GearMenu(root, 3 * kCycle);
  for (int i = 0; i < 3 * kCycle; ++i) layout::MenuEntry(view, "Entry" + std::to_string(i), i);
  root->SetActive(true);
  for (int i = 0; i < 120; ++i) engine::MainLoop::Tick(1.0 / 60);  // past the opening spin
  int frames = 0;
  for (auto _ : state) {
    if (view->SelectedItem >= 0) {
      state.PauseTiming();
      // From the middle copy's last entry three on: across the wrap every time.
      view->SetVerticalNormalizedPosition(view->GetVerticalFromIndex(2 * kCycle - 1));
      view->Move(3);
      state.ResumeTiming();
    }
    engine::MainLoop::Tick(1.0 / 60);
    ++frames;
  }
  state.counters["frames"] = frames;
  engine::World::Reset();
  engine::ui::UISystem::Reset();
  engine::content::ContentSystem::Reset();
  engine::MainLoop::Reset();
}
BENCHMARK(BM_GearMenuFrameAcrossTheWrap)->Unit(benchmark::kMicrosecond);

}  // namespace
