// The admiral box over 2,000 held admirals with 200 ids in each id-list disable key: the load's
// own steps (the copies, the disabled records, the preselection and the preview lists) and one
// power-up toggle at capacity 15, without a binding pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "screens/formation/box_scenes.h"
#include "screens/formation/formation_layouts.h"
#include "testing/bench_world.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
namespace box = kavro::scenes::formation::box;

constexpr int kAdmirals = 2000;
constexpr int kPerKey = 200;
// A fixed time, so that the data context doesn't depend on the day the benchmark runs.
const base::DateTime kNow(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);

// Sets up the world, the master and player data, the request and the screen once, so that the
// benchmarks time only the work on them. `screen` is a raw pointer to a component in the world and
// is valid only until the world is reset.
struct Box {
  Box() {
    kavro::testing::FreshBenchWorld();
    auto masterAll = std::make_shared<master::All>();
    masterAll->SetAdmirals(std::make_shared<master::Admirals>());
    for (int id = 1; id <= 20; ++id) {
      auto a = std::make_shared<master::Admiral>();
      a->SetId(id);
      // Spreads the 20 admirals evenly over rarities 1 to 5: id 4 gets 5, id 5 gets 1. Every
      // rarity therefore needs the cap and level rows added below.
      a->SetRarity(1 + id % 5);
      a->SetExp(100 * id);
      a->Faction().push_back(id % 2 ? master::TagType::FactionAll : master::TagType::FactionElect);
      masterAll->Admirals()->Items().push_back(a);
    }
    // Caps at level 30 with a row for each level, so the preview logs nothing.
    masterAll->SetAdmiralLevel(std::make_shared<master::AdmiralLevels>());
    masterAll->SetAdmiralMaxLevel(std::make_shared<master::AdmiralMaxLevels>());
    for (int rarity = 1; rarity <= 5; ++rarity) {
      auto cap = std::make_shared<master::MaxLevel>();
      cap->SetRarity(rarity);
      cap->SetMaxLevel_(30);
      masterAll->AdmiralMaxLevel()->Items().push_back(cap);
      for (int level = 1; level <= 30; ++level) {
        auto row = std::make_shared<master::LevelInfo>();
        row->SetLevel(level);
        row->SetRarity(rarity);
        // The levels' ranges meet without gaps: level 1 runs from 0 to 1000, level 2 from 1000 to
        // 2000, and level 30 ends at 30000.
        row->SetCurrentLevelExperiment(1000 * (level - 1));
        row->SetNextLevelExperiment(1000 * level);
        masterAll->AdmiralLevel()->Items().push_back(row);
      }
    }
    auto player = std::make_shared<user::All>();
    player->SetUser(std::make_shared<user::User>());
    player->SetProfile(std::make_shared<user::Profile>());
    player->Profile()->SetFavoriteAdmiralId(2);
    player->SetAdmirals(std::make_shared<user::Admirals>());
    // Ids run downwards so that the last item is id 1, which the constructor later takes as the
    // base admiral with back().
    for (int id = kAdmirals; id >= 1; --id) {
      auto a = std::make_shared<user::Admiral>();
      a->SetId(id);
      // Each of the 20 master admirals is held 100 times: id 20 maps to 1, and id 1 to 2, the
      // favourite.
      a->SetAdmiralId(1 + id % 20);
      a->SetLevel(1);
      // Locks 80 of the 2,000.
      if (id % 25 == 0) a->SetLock(user::LockStatus::Locked);
      player->Admirals()->Items().push_back(a);
    }
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<kavro::data::ScopedDataContext>(masterAll, player, kNow);

    // A power-up of base 1 with every id-list key full.
    request = std::make_shared<core::SceneData>();
    request->Set("Count", 15);
    request->Set("BaseId", int64_t{1});
    request->Set("DisableBaseSelectId", int64_t{1});
    request->Set("IsPowerUp", true);
    request->Set("DisableFavorite", true);
    request->Set("DisableAdmiralLocked", true);
    int64_t next = 2;
    for (const char* key : {"DisableLastEvolutionIds", "DisableLvMaxIds", "DisableSkillLvMaxIds", "DisableBadgeLvMaxIds",
                            "DisableArmamentIds", "DisableAwakenIds", "DisableFormationIds", "SteerableUnavailableIds",
                            "DisableAdmiralIds", "AdmiralIds"}) {
      std::vector<int64_t> ids;
      // The counter runs on across the keys, so their ids don't overlap. The first key gets 3 to
      // 202, the second 203 to 402; the tenth gets 1803 to 2000 and then wraps to 1 and 2.
      // Together the ten keys name each held admiral exactly once.
      for (int i = 0; i < kPerKey; ++i) ids.push_back(next++ % kAdmirals + 1);
      request->Set(key, ids);
    }
    core::GameManager::SetCurrentState(std::make_shared<core::SceneState>("AdmiralBox", request));
    screen = kavro::scenes::formation::BuildAdmiralBox()->GetComponent<box::AdmiralBoxScene>();
    // The base is set by hand because the screen's own load isn't awaited here.
    screen->BaseAdmiral = player->Admirals()->Items().back();
    screen->BaseId = 1;
  }
  ~Box() {
    // The world goes first, so the screen is destroyed while the data it refers to still exists.
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    context.reset();
    engine::MainLoop::Reset();
  }
  // What the load does between its waits.
  void Load() {
    // The order matters: the disabled records are worked out from this list, and the previews are
    // built once the selector is filled. The list and the selector's ids are replaced on every
    // call, so repeated loads don't add up.
    screen->Admirals = box::ListAdmirals(*request, false);
    auto disabled = box::DisableRecords(*request, screen->Admirals, box::AdmiralTagKeys(), box::Favourite{2});
    screen->Selector->Count = 15;
    screen->Selector->DisableIds = std::move(disabled.ids);
    screen->Selector->SelectedIds = box::Preselected(*request, "AdmiralId", "AdmiralIds", {}, int64_t{2});
    screen->BuildPreviewLists();
  }

  std::unique_ptr<kavro::data::ScopedDataContext> context;
  std::shared_ptr<core::SceneData> request;
  box::AdmiralBoxScene* screen = nullptr;
};

void BM_AdmiralBoxLoad(benchmark::State& state) {
  Box b;
  for (auto _ : state) b.Load();
  // Reported so that a change in the amount of work shows up beside the time.
  state.counters["listed"] = static_cast<double>(b.screen->Admirals.size());
  state.counters["disabled"] = static_cast<double>(b.screen->Selector->DisableIds.size());
}
BENCHMARK(BM_AdmiralBoxLoad)->Unit(benchmark::kMillisecond);

// The selection hook's own lists and the preview, as a card's toggle at capacity runs them.
void BM_AdmiralBoxToggle(benchmark::State& state) {
  Box b;
  b.Load();
  auto* s = b.screen;
  // Leaves exactly one of the 15 places free, so the id pushed in the loop brings the selection to
  // capacity.
  s->Selector->SelectedIds.resize(14);
  const int64_t id = 1999;
  for (auto _ : state) {
    s->Selector->SelectedIds.push_back(id);
    std::erase(s->DisableIds, id);
    std::erase(s->DisableDifferentSameGroupIds, id);
    s->DisplayContentUpdate();
    state.PauseTiming();
    // Undoes the toggle outside the timing. pop_back relies on the update leaving the new id last,
    // and putting the id back in both lists gives the next iteration's erase calls one entry each
    // to remove, so the lists keep their size.
    s->Selector->SelectedIds.pop_back();
    s->DisableIds.push_back(id);
    s->DisableDifferentSameGroupIds.push_back(id);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AdmiralBoxToggle)->Unit(benchmark::kMicrosecond);

}  // namespace
