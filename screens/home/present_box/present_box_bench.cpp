// The choice of a receive-all over 1,000 waiting presents of three item rewards each (60 item
// ids, all within their limits) against 2,000 master items.
#include <benchmark/benchmark.h>

#include <memory>

#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "screens/home/present_box/present_box_scene.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
using kavro::scenes::home::present_box::PresentBoxScene;

constexpr int kPresents = 1000;
constexpr int kMasterItems = 2000;
constexpr int kItemIds = 60;
// A fixed moment, so that runs do not depend on the day they are made.
const base::DateTime kNow(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);

// Holds the data and the screen for one benchmark. The loop, the world, the bindings and the RPC
// result are shared by the whole process, so they are cleared both before the setup and at the
// end.
struct Box {
  Box() {
    kavro::messages::RegisterReflection();
    engine::MainLoop::Reset();
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    auto masterAll = std::make_shared<master::All>();
    for (int id = 1; id <= kMasterItems; ++id) {
      auto item = std::make_shared<master::Item>();
      item->SetId(1000 + id);
      // The 3,000 rewards spread evenly over 60 ids, so an id is asked for 50 times, far below
      // this limit.
      item->SetLimit(1000000);
      item->SetType(master::ItemType::Normal);
      masterAll->MutableItems().Items_().push_back(item);
    }
    auto player = std::make_shared<user::All>();
    player->SetProfile(std::make_shared<user::Profile>());
    player->Profile()->SetMaxAdmiral(100);
    player->Profile()->SetMaxBattleark(100);
    player->SetAdmirals(std::make_shared<user::Admirals>());
    player->SetBattlearks(std::make_shared<user::Battlearks>());
    player->SetInventory(std::make_shared<user::Inventorys>());
    for (int id = 1; id <= kPresents; ++id) {
      auto entry = std::make_shared<user::Inventory>();
      entry->SetId(id);
      auto present = std::make_shared<user::Present>();
      present->SetDetailType(user::PresentDetailType::Admin);
      for (int r = 0; r < 3; ++r) {
        auto reward = std::make_shared<kavro::api::types::Reward>();
        reward->SetType(kavro::api::types::RewardType::Item);
        // Present 1 gets items 1004, 1005 and 1006; present 20 wraps round to 1001, 1002 and 1003.
        // The ids stay within 1001 to 1060, all of which exist in the master list.
        reward->SetId(1001 + (id * 3 + r) % kItemIds);
        reward->SetCount(1);
        present->Reward().push_back(reward);
      }
      entry->SetPresent(present);
      player->Inventory()->Items().push_back(entry);
    }
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    // Kept behind a pointer so that the destructor can end it at a chosen point, between the other
    // resets.
    context = std::make_unique<kavro::data::ScopedDataContext>(masterAll, player, kNow);
    screen = engine::Node::Create("PresentBox")->AddComponent<PresentBoxScene>();
  }
  ~Box() {
    // The world goes first, so the screen is gone before the data it reads is released.
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    context.reset();
    engine::MainLoop::Reset();
  }
  std::unique_ptr<kavro::data::ScopedDataContext> context;
  PresentBoxScene* screen = nullptr;
};

void BM_ReceivePresents(benchmark::State& state) {
  // Built outside the timed loop, so the setup is not measured.
  Box box;
  size_t asked = 0;
  for (auto _ : state) {
    asked = box.screen->ReceivePresents().size();
    // Keeps the compiler from dropping a result that the loop itself does not use.
    benchmark::DoNotOptimize(asked);
  }
  // Reports how many presents the last pass chose, which shows whether the workload is still the
  // intended one.
  state.counters["asked"] = static_cast<double>(asked);
}
BENCHMARK(BM_ReceivePresents)->Unit(benchmark::kMicrosecond);

}  // namespace
