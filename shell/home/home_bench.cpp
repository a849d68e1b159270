// One frame of the home map while the stage list glides: the list's frame step, its scroll
// change with the banner styling, the banner strip, the map glide and the dock update, over a
// master of 2,000 stages with 50 banners on the shown level.
#include <benchmark/benchmark.h>

#include <memory>

#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "shell/home/home_layout.h"
#include "shell/home/home_scene.h"
#include "shell/home/map.h"
#include "shell/home/quest_banner_view.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
using kavro::scenes::home::HomeScene;

constexpr int kStages = 2000;
constexpr int kShown = 50;
constexpr int kGroup = 1;
// A fixed time, given both to the data context and to the dock's start, so that results don't
// depend on when the benchmark runs.
const base::DateTime kNow(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);

// Holds the whole world of one benchmark run. The constructor resets the engine's global state,
// fills master and player data, builds the layout and lets it run for a few frames; the destructor
// clears it all again. As that state is global, two of these must not exist at once.
struct Home {
  Home() {
    kavro::messages::RegisterReflection();
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    engine::ui::UISystem::AttachToMainLoop();
    core::binding::DataBinding::Reset();
    auto masterAll = std::make_shared<master::All>();
    masterAll->SetStages(std::make_shared<master::Stages>());
    auto records = std::make_shared<user::Stages>();
    // Stage 1 is the shown group; every other stage is released by the clear of the one before.
    for (int id = 1; id <= kStages; ++id) {
      auto s = std::make_shared<master::Stage>();
      s->SetId(id);
      // Stage 1 is the root with parent 0, and ids 2 to 51 are its children, which makes the 50
      // shown. The rest are spread over 40 other parents: id 52 gets 100 + 12 = 112.
      s->SetParentId(id == kGroup ? 0 : (id <= kShown + 1 ? kGroup : 100 + id % 40));
      // Orders fall as ids rise, from 1999 for id 1 to 0 for id 2000, so the rows are stored in
      // the reverse of their order.
      s->SetOrder(kStages - id);
      s->SetType(id == kGroup ? master::StageType::Group : master::StageType::Battle);
      s->SetActive(master::ActiveStatus::Publish);
      s->SetMapId(1 + id % 3);
      s->SetLabelIndex(id % 6);
      if (id > 1) {
        auto condition = std::make_shared<master::ReleaseCondition>();
        condition->SetType(master::ReleaseType::Stage);
        condition->SetId(id - 1);
        s->ReleaseCondition().push_back(condition);
      }
      masterAll->Stages()->Items().push_back(s);
      auto clear = std::make_shared<user::Stage>();
      clear->SetStageId(id);
      // Each stage is cleared, so the release condition of the stage after it holds and none of
      // the 50 is held back by it.
      clear->SetIsClear(true);
      records->Items().push_back(clear);
    }
    masterAll->SetBanners(std::make_shared<master::Banners>());
    for (int i = 0; i < 5; ++i) masterAll->Banners()->Items().push_back(std::make_shared<master::Banner>());
    auto player = std::make_shared<user::All>();
    player->SetUser(std::make_shared<user::User>());
    player->SetProfile(std::make_shared<user::Profile>());
    player->SetConfig(std::make_shared<user::Config>());
    player->Config()->Items()["System_Tutorial_Main"] = "210";
    player->SetStage(records);
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<kavro::data::ScopedDataContext>(masterAll, player, kNow);
    core::GameManager::SetCurrentState(std::make_shared<core::SceneState>("Home"));
    HomeScene::RegisterReflection();
    core::binding::DataBinding::Set("Master", masterAll, true);
    engine::Node* root = kavro::scenes::home::HomeLayout::Build();
    home = root->GetComponent<HomeScene>();
    core::binding::DataBinding::Set("Scene", engine::reflect::Ref(*home));
    home->CurrentStageId = kGroup;
    // A dock that is building: its remaining time is compared every frame.
    home->DockDisplay = std::make_shared<user::ShipbuildingProgress>();
    home->DockDisplay->SetBuildTime(600);
    home->DockDisplay->MutableStartBuilding().SetSeconds(base::ToUnixMilliseconds(kNow) / 1000);
    Frame();
    // Neither task is awaited here; the five frames below give both the time to run before
    // measuring starts.
    auto rebuild = core::binding::DataBinding::RebuildAsync(true);
    engine::Forget(home->QuestBannerView->Reset(2, false));
    for (int i = 0; i < 5; ++i) Frame();
  }
  ~Home() {
    // The nodes go first, while the bindings and data they may read still exist; then the
    // bindings, the store and the context, and the loop last.
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    context.reset();
    engine::MainLoop::Reset();
  }
  // A fixed step of a sixtieth of a second makes the glides advance equally in each tick, however
  // long the tick really takes.
  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }

  std::unique_ptr<kavro::data::ScopedDataContext> context;
  HomeScene* home = nullptr;
};

void BM_HomeFrameWhileTheStageListGlides(benchmark::State& state) {
  // Built outside the timed loop, so the cost of the 2,000 stages and the layout is not measured.
  Home screen;
  auto* view = screen.home->QuestBannerView.Get();
  auto* map = screen.home->Map.Get();
  const auto stages = screen.home->Stages();
  int direction = 40;
  size_t next = 0;
  for (auto _ : state) {
    // A new target is set as soon as the map rests, so that its glide is part of the measured
    // frames; the modulo returns to the first stage after the last.
    if (!map->IsMove()) screen.home->SetMap(stages[next++ % stages.size()]);
    // The selected index is negative while the list glides. Once it settles, the list is sent 40
    // one way and then 40 back, which keeps it moving over the same stretch.
    if (view->SelectedItem() >= 0) {
      // Settled: glide to the other end again; the map glides to the banner met on the way.
      view->Move(direction);
      direction = -direction;
    }
    Home::Frame();
  }
  // Reported beside the timing so that a run with a different number of banners than intended can
  // be noticed.
  state.counters["banners"] = static_cast<double>(view->Items().size());
}
BENCHMARK(BM_HomeFrameWhileTheStageListGlides);

}  // namespace
