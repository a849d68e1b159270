// The dismissal screen over 1,100 held admirals in six decks, with 100 ids saved from the last
// visit: the load (copies, disabled set, restored selection) and the tap that fills the
// selection, without a binding pass (the tap's cards are shown by one pass before it).
#include <benchmark/benchmark.h>

#include <memory>

#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "screens/training/dismiss_scene.h"
#include "screens/training/training_layouts.h"
#include "testing/bench_world.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
using kavro::scenes::trainingroom::dismiss::DismissScene;

constexpr int kAdmirals = 1100;
constexpr int kDecks = 6;
constexpr int kSaved = 100;
const base::DateTime kNow(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);

// Fixture for both benchmarks: the constructor builds the data first, then the scene state and the
// screen last, so that what the screen reads is in place before BuildDismiss runs. screen is a
// borrowed pointer to a component of the node tree; the fixture does not delete it.
struct Dismissal {
  Dismissal() {
    kavro::testing::FreshBenchWorld();
    auto masterAll = std::make_shared<master::All>();
    masterAll->SetAdmirals(std::make_shared<master::Admirals>());
    // Ids 1 to 20 spread over rarities 1 to 5, crest items 13 to 15 and counts 1 to 4. Id 7, for
    // example, gets rarity 3, a sale price of 700 and a yield of 4 of item 14.
    for (int id = 1; id <= 20; ++id) {
      auto a = std::make_shared<master::Admiral>();
      a->SetId(id);
      a->SetRarity(1 + id % 5);
      a->SetSalePrice(100 * id);
      auto yield = std::make_shared<kavro::api::types::ItemList>();
      yield->SetItemId(13 + id % 3);
      yield->SetCount(1 + id % 4);
      a->DismissId().push_back(yield);
      masterAll->Admirals()->Items().push_back(a);
    }
    for (int id : {6, 13, 14, 15}) {
      auto item = std::make_shared<master::Item>();
      item->SetId(id);
      item->SetLimit(999999);
      item->SetDetailId(id == 13 ? master::ItemDetail::GreenCrest
                                 : id == 14 ? master::ItemDetail::BlueCrest : master::ItemDetail::RedCrest);
      masterAll->MutableItems().Items_().push_back(item);
    }
    auto player = std::make_shared<user::All>();
    player->SetUser(std::make_shared<user::User>());
    player->SetProfile(std::make_shared<user::Profile>());
    // Profile ids 1 and 2 stay clear of the decks below, whose slots start at id 3.
    player->Profile()->SetAdmiralId(1);
    player->Profile()->SetFavoriteAdmiralId(2);
    player->SetAdmirals(std::make_shared<user::Admirals>());
    for (int id = 1; id <= kAdmirals; ++id) {
      auto a = std::make_shared<user::Admiral>();
      a->SetId(id);
      a->SetAdmiralId(1 + id % 20);
      a->SetLevel(1);
      // Locks 25, 50 and so on up to 1100, which makes 44 admirals. Among the saved ids 200 to 299
      // this hits 200, 225, 250 and 275, which leaves 96 of the 100 to restore.
      if (id % 25 == 0) a->SetLock(user::LockStatus::Locked);
      player->Admirals()->Items().push_back(a);
    }
    player->SetDecks(std::make_shared<user::Decks>());
    for (int d = 0; d < kDecks; ++d) {
      auto deck = std::make_shared<user::Deck>();
      deck->SetDeckNo(d + 1);
      // Deck index d takes ids 3 + 6d to 8 + 6d: the first deck 3 to 8, the last 33 to 38, with no
      // id used twice.
      for (int slot = 0; slot < 6; ++slot) deck->SetUnit(slot, 3 + d * 6 + slot, 0);
      player->Decks()->Items().push_back(deck);
    }
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<kavro::data::ScopedDataContext>(masterAll, player, kNow);

    // The hub's parameters and the selection saved at the last unload: ids 200 to 299.
    auto data = std::make_shared<core::SceneData>();
    data->Set("Count", 100);
    data->Set("DisableSupportId", int64_t{1});
    std::vector<int64_t> decks;
    for (const auto& deck : player->Decks()->Items())
      for (int64_t id : deck->Admirals()) decks.push_back(id);
    data->Set("DisableFormationIds", decks);
    data->Set("DisableAdmiralLocked", true);
    data->Set("DisableFavorite", true);
    std::vector<int64_t> saved;
    for (int64_t id = 200; id < 200 + kSaved; ++id) saved.push_back(id);
    data->Set("Selector", saved);
    // Kept as a member because Load passes it to Initialize by reference on each run.
    state = std::make_shared<core::SceneState>("Dismiss", data);
    core::GameManager::SetCurrentState(state);
    screen = kavro::scenes::training::BuildDismiss()->GetComponent<DismissScene>();
  }
  // Tears down while context and state are still alive: the world and its bindings go first, then
  // the stored RPC result, and the context is released by hand so that it is gone before the main
  // loop is reset.
  ~Dismissal() {
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    context.reset();
    engine::MainLoop::Reset();
  }
  // Enters at Initialize and not at LoadView, so the Process(50) that LoadView awaits first stays
  // out of the measurement.
  void Load() { engine::Forget(screen->Initialize(*state)); }

  std::unique_ptr<kavro::data::ScopedDataContext> context;
  std::shared_ptr<core::SceneState> state;
  DismissScene* screen = nullptr;
};

// Repeats the load on one fixture, so each run after the first replaces a list that is already in
// place. The counter reports the selection left by the last run.
void BM_DismissLoad(benchmark::State& state) {
  Dismissal d;
  for (auto _ : state) {
    d.Load();
  }
  state.counters["selected"] = static_cast<double>(d.screen->Selector->SelectedIds.size());
}
BENCHMARK(BM_DismissLoad)->Unit(benchmark::kMillisecond);

void BM_DismissFillingTap(benchmark::State& state) {
  Dismissal d;
  d.Load();
  auto* s = d.screen;
  // The cards of the list's first rows.
  core::binding::DataBinding::Set("Scene", engine::reflect::Ref(*s), false);
  // The taps below go through Card(id), so the list has to be bound and a frame run before the
  // first of them.
  engine::Forget(core::binding::DataBinding::RebuildAsync(true));
  engine::MainLoop::Tick(1.0 / 60);
  // 96 of the saved ids survive (locked ones drop): three free cards bring the selection to 99.
  int64_t id = 39;
  // Starts just past the deck ids. 39, 40 and 41 are neither in a deck nor multiples of 25, so
  // their taps take the selection from 96 to 99 and leave id at 42, where the next loop starts
  // looking for the card to measure.
  for (; s->Selector->SelectedIds.size() < 99; ++id)
    if (auto* card = s->Card(id); card && card->IsSelectable) card->OnPointerClick();
  while (!s->Card(id) || !s->Card(id)->IsSelectable) ++id;
  auto* last = s->Card(id);
  // The timed tap selects the hundredth admiral and the untimed one takes it out again, so each
  // iteration starts at 99 and crosses the limit of 100. The counter afterwards therefore reads
  // 99.
  for (auto _ : state) {
    last->OnPointerClick();  // the hundredth
    state.PauseTiming();
    last->OnPointerClick();
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(s->Selector->SelectedIds.size());
}
BENCHMARK(BM_DismissFillingTap)->Unit(benchmark::kMicrosecond);

}  // namespace
