// The strategy panel's refresh at a strategy step: ShowUpdate with twelve units of six shown
// effects each, through the next binding rebuild of the condition rows and the admiral panels.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/battle_reflection.h"
#include "battle/battle_test_util.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/reflect/registry.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/hud_layout.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "scenes/battle/unit/unit_layout.h"

namespace {

using namespace kavro::battle_system;
using namespace kavro::battle_system::testing;
using core::binding::DataBinding;
using kavro::scenes::battle::BattleScene;

// Owns a complete battle scene for the measurement. It resets the global loop, world and bindings
// on both ends, so only one Panel may exist at a time.
struct Panel {
  Panel() {
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    DataBinding::Reset();
    RegisterBattleReflection();
    BattleScene::RegisterReflection();
    RegisterTestKinds();
    battle = std::make_shared<BattleSystem>(MakeSide("P", 6, 150, 30, 100000, 1.6), 1, 4,
                                            BattleServices{&master, &host, nullptr}, 42);
    battle->NextWave(WaveParameter(3), MakeSide("E", 6, 90, 20, 100000, 1.3), 0);
    for (BattleFleet* fleet : {battle->PlayerFleet.get(), battle->EnemyFleet.get()}) {
      for (auto& unit : fleet->Units) {
        // Effect ids 1 to 6 get 10 to 60 percent, so the six effects on a unit differ in both id
        // and value. Twelve units give 72 effects.
        for (int32_t id = 1; id <= 6; ++id) {
          TestAtkEffect effect(ParamType::Percent, 10 * id, ParamType::None, 0);
          effect.EffectId = id;
          effect.HalfTurn = 8;
          effect.isShowIcon = true;
          effect.SetTriggerUnit(unit.get());
          unit->ApplyEffect(effect);
        }
      }
    }
    engine::Node* root = engine::Node::Create("BattleScene");
    // The tree stays inactive while it is put together; it is switched on only after the units are
    // bound and the strategy panel has its fleet view.
    root->SetActive(false);
    scene = root->AddComponent<BattleScene>();
    scene->BattleSystem = battle;
    engine::Node* fleets = engine::Node::Create("Fleets", root);
    engine::Node* hud = engine::Node::Create("Ui", root);
    hud->AddComponent<engine::RectTransform>()->SetSizeDelta({1920, 1080});
    hud->AddComponent<engine::ui::Canvas>();
    kavro::scenes::battle::ui::BuildHudLayout(scene, hud, fleets);
    auto* view = kavro::scenes::battle::unit::BuildFleetLayout(fleets, "PlayerFleet", nullptr);
    // The loop stops at the shorter of the two lists. The views get raw pointers to units that the
    // battle owns.
    for (size_t i = 0; i < view->UnitControllers.size() && i < battle->PlayerFleet->Units.size(); ++i) {
      view->UnitControllers[i]->BattleUnit = battle->PlayerFleet->Units[i].get();
    }
    view->BattleFleet = battle->PlayerFleet;
    auto init = scene->Strategy->Initialize(view);
    root->SetActive(true);
    DataBinding::Set("Scene", engine::reflect::Ref(*scene));
    // Three frames run before measuring, so the first binding passes are not part of the timed
    // loop.
    for (int i = 0; i < 3; ++i) Frame();
  }
  // The body runs before the members are destroyed, so the panel's battle, master and host still
  // exist while the world is torn down.
  ~Panel() {
    engine::World::Reset();
    DataBinding::Reset();
    engine::MainLoop::Reset();
  }
  // Starts one rebuild pass and then the late update, without awaiting the pass; reading its
  // completion through DoNotOptimize keeps the result in use.
  static void Frame() {
    auto pass = DataBinding::RebuildAsync(false);
    benchmark::DoNotOptimize(pass.IsCompleted());
    DataBinding::LastLateUpdate();
  }
  // Icons the rows show.
  int Icons() const {
    int n = 0;
    for (auto* item : scene->Strategy->GetNode()->GetComponentsInChildren<BattleConditionItem>(false)) {
      n += item->GetNode()->ActiveInHierarchy() ? 1 : 0;
    }
    return n;
  }

  // master and host come before battle because the battle is given their addresses, and members
  // are destroyed in reverse order.
  FakeMaster master;
  RecordingHost host;
  std::shared_ptr<BattleSystem> battle;
  BattleScene* scene = nullptr;
};

// The panel is built outside the loop, so an iteration times one ShowUpdate and one frame. The
// icon count, taken afterwards, shows whether the rows really had something to display.
void BM_ShowUpdate(benchmark::State& state) {
  Panel panel;
  for (auto _ : state) {
    panel.scene->Strategy->ShowUpdate();
    Panel::Frame();
  }
  state.counters["icons"] = panel.Icons();
}
BENCHMARK(BM_ShowUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
