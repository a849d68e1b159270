// One rebuild pass over many dirty text binders reading through generated messages, and a
// notification under a narrow prefix while many binders are registered elsewhere.
#include <benchmark/benchmark.h>

#include <string>

#include "binding/data_binding.h"
#include "binding/text_binders.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/reflect/registry.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace {

namespace user = kavro::api::types::user;
using core::binding::DataBinding;

constexpr int kBinders = 10000;

// 10,000 admirals and one text binder per admiral reading "User.Admirals.Items.<i>.Level".
struct Screen {
  Screen() {
    kavro::messages::RegisterReflection();
    engine::MainLoop::Reset();
    engine::World::Reset();
    DataBinding::Reset();
    auto all = std::make_shared<user::All>();
    for (int i = 0; i < kBinders; ++i) {
      auto admiral = std::make_shared<user::Admiral>();
      admiral->SetId(i + 1);
      admiral->SetLevel(i % 100);
      all->MutableAdmirals().Items().push_back(admiral);
    }
    DataBinding::Set("User", all, true);
    root = engine::Node::Create("Screen");
    for (int i = 0; i < kBinders; ++i) {
      engine::Node* node = engine::Node::Create("Label", root);
      node->AddComponent<engine::ui::Text>();
      node->AddComponent<core::binder::TextBinder>()->SetTemplateText(
          "Lv.{User.Admirals.Items." + std::to_string(i) + ".Level}");
    }
    Frame();
  }
  ~Screen() {
    engine::World::Reset();
    DataBinding::Reset();
  }
  static void Frame() {
    auto pass = DataBinding::RebuildAsync(false);
    benchmark::DoNotOptimize(pass.IsCompleted());
    DataBinding::LastLateUpdate();
  }
  engine::Node* root = nullptr;
};

void BM_RebuildPass(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    state.PauseTiming();
    DataBinding::Notify("User.Admirals");  // drops the cached walks and marks every binder
    state.ResumeTiming();
    Screen::Frame();
  }
  state.counters["binders"] = kBinders;
}
BENCHMARK(BM_RebuildPass)->Unit(benchmark::kMillisecond);

void BM_NotifyAndRebuildPass(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    DataBinding::Notify("User.Admirals");
    Screen::Frame();
  }
}
BENCHMARK(BM_NotifyAndRebuildPass)->Unit(benchmark::kMillisecond);

// The same pass with the resolved values still cached (binders queued without a notification).
void BM_RebuildPassWarmCache(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    DataBinding::LateRebuildChildren(screen.root, nullptr, false);
    Screen::Frame();
  }
}
BENCHMARK(BM_RebuildPassWarmCache)->Unit(benchmark::kMillisecond);

// A notification of one binder's path while 10,000 binders are registered around it.
void BM_NarrowNotify(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    DataBinding::Notify("User.Admirals.Items.5000.Level");
    DataBinding::LastLateUpdate();
  }
}
BENCHMARK(BM_NarrowNotify)->Unit(benchmark::kMicrosecond);

}  // namespace
