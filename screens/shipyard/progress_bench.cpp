// One frame of the build progress screen's refresh with three docks building and the ticket
// dialog open for dock A, without a binding pass.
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
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "testing/bench_world.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
using kavro::scenes::shipyard::progress::ProgressScene;

const base::DateTime kNow(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);

// Builds the data, the clock context and the screen in the order they depend on each other.
// LoadView is not run here, so the docks are first taken by UpdateProgress.
struct Docks {
  Docks() {
    kavro::testing::FreshBenchWorld();
    auto masterAll = std::make_shared<master::All>();
    masterAll->SetBattlearks(std::make_shared<master::Battlearks>());
    auto ark = std::make_shared<master::Battleark>();
    ark->SetId(1);
    ark->SetEnglishName("BATTLEARK");
    masterAll->Battlearks()->Items().push_back(ark);
    auto player = std::make_shared<user::All>();
    player->SetProfile(std::make_shared<user::Profile>());
    player->SetShipbuildingProgresses(std::make_shared<user::ShipbuildingProgresses>());
    const int64_t now = base::ToUnixSeconds(kNow);
    for (int no = 1; no <= 3; ++no) {
      auto dock = std::make_shared<user::ShipbuildingProgress>();
      dock->SetShipNo(no);
      auto start = std::make_shared<kavro::wkt::Timestamp>();
      // The docks started 10, 20 and 30 minutes before kNow, well inside their build time of 240
      // minutes, so all three stay on the building path.
      start->SetSeconds(now - 600 * no);
      dock->SetStartBuilding(start);
      dock->SetBattlearkId(1);
      dock->SetBuildTime(240);
      player->ShipbuildingProgresses()->Items().push_back(dock);
    }
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<kavro::data::ScopedDataContext>(masterAll, player, kNow);
    state = std::make_shared<core::SceneState>("Progress", std::make_shared<core::SceneData>());
    core::GameManager::SetCurrentState(state);
    screen = kavro::scenes::shipyard::BuildProgress()->GetComponent<ProgressScene>();
    // Flags dock A as the ticket dialog's dock, so every measured frame also writes DockTime and
    // compares the ticket need.
    screen->DockAFastBuildingDialogOpen();
  }
  ~Docks() {
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    // Released by hand because a member's own destructor would run only after this body, which is
    // after the MainLoop reset below.
    context.reset();
    engine::MainLoop::Reset();
  }

  std::unique_ptr<kavro::data::ScopedDataContext> context;
  std::shared_ptr<core::SceneState> state;
  ProgressScene* screen = nullptr;
};

void BM_ProgressFrame(benchmark::State& state) {
  Docks d;
  // The first call finds a list that differs from the empty one taken so far and runs
  // DockInitialize. Doing that before the loop keeps it out of the measured time.
  d.screen->UpdateProgress();  // the docks taken
  for (auto _ : state) d.screen->UpdateProgress();
  // The sum of three flags reads 3 when every dock was really refreshed as building; a lower
  // number means the frames took a shorter path.
  state.counters["building"] = d.screen->IsDockABuilding + d.screen->IsDockBBuilding + d.screen->IsDockCBuilding;
}
BENCHMARK(BM_ProgressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
