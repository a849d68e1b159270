// One mesh pass of a default drop shadow over a 100-glyph text.
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "ui/effects/mesh_effects.h"

namespace {

void BM_DropShadowPass(benchmark::State& state) {
  engine::World::Reset();
  engine::Node* node = engine::Node::Create("text");
  node->AddComponent<engine::RectTransform>()->SetSizeDelta({2000, 100});
  auto* text = node->AddComponent<engine::ui::Text>();
  text->text = std::string(100, 'a');
  text->horizontalOverflow = engine::ui::Text::HorizontalWrapMode::Overflow;
  node->AddComponent<kavro::coreui::DropShadow>();
  for (auto _ : state) {
    text->Rebuild();
    benchmark::DoNotOptimize(text->mesh.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(text->mesh.vertices.size());
  engine::World::Reset();
}
BENCHMARK(BM_DropShadowPass)->Unit(benchmark::kMillisecond);

}  // namespace
