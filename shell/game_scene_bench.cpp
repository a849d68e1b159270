// The shell's per-frame cost: one whole frame of the shell's layout over a synced store while
// connected, with no stamina point due and no binder dirty; and the tap effect's frame step
// with ten fingers dragging over three drag items.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "api/data_manager.h"
#include "api/grpc_util.h"
#include "api/server_clock.h"
#include "base/date_time.h"
#include "binding/data_binding.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/event_system.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/ui_system.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "shell/game_scene.h"
#include "shell/game_scene_layout.h"
#include "ui/effects/tap_effector.h"

namespace {

namespace user = kavro::api::types::user;
using kavro::scenes::game::GameScene;
using kavro::scenes::game::TapEffector;

const base::DateTime kNow(2026, 12, 27, 3, 0, 0, 0, base::DateTimeKind::kUtc);

struct Shell {
  Shell() {
    kavro::messages::RegisterReflection();
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
    core::binding::DataBinding::Reset();
    // A player below the stamina cap whose next point is four minutes away.
    auto player = std::make_shared<user::All>();
    player->SetUser(std::make_shared<user::User>());
    player->SetProfile(std::make_shared<user::Profile>());
    player->Profile()->SetStamina(10);
    player->Profile()->SetMaxStamina(50);
    player->Profile()->MutableStaminaDate().SetSeconds(base::ToUnixMilliseconds(kNow) / 1000 - 60);
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(std::make_shared<kavro::api::types::master::All>());
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    kavro::api::DataManager::InstallDataSources();
    kavro::api::DataManager::SetClient(
        std::make_shared<kavro::api::Api::ApiClient>(kavro::api::DataManager::postInvoker()));
    kavro::api::ServerClock::SetRealtimeSource([] { return 0.0f; });
    kavro::api::ServerClock::SetBase(base::ToTimestamp(kNow));
    shell = kavro::scenes::game::BuildGameSceneLayout();
    core::binding::DataBinding::Set("User", player, true);
    // Past the first frames: the day watch's first new day, the first rebuild pass.
    for (int i = 0; i < 10; ++i) Frame();
  }
  ~Shell() {
    kavro::api::DataManager::SetClient(nullptr);
    engine::World::Reset();
    engine::ui::UISystem::Reset();
    core::binding::DataBinding::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    engine::MainLoop::Reset();
  }
  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }

  GameScene* shell = nullptr;
};

void BM_ShellFrame(benchmark::State& state) {
  Shell shell;
  const int32_t stamina = kavro::api::DataManager::User()->Profile()->Stamina();
  for (auto _ : state) Shell::Frame();
  if (kavro::api::DataManager::User()->Profile()->Stamina() != stamina) state.SkipWithError("a stamina point came");
}
BENCHMARK(BM_ShellFrame);

void BM_TapEffectorTenFingersDragging(benchmark::State& state) {
  Shell shell;
  TapEffector* effector = shell.shell->TapEffector.Get();
  // Three drag items: one each frame by its flag, one of three on every 5th step, one of one on
  // every 4th.
  engine::Node* parent = effector->GetNode();
  effector->DragEffectItems.clear();
  for (int i = 0; i < 3; ++i) {
    auto* item = engine::Node::Create("Drag" + std::to_string(i), parent)->AddComponent<engine::ui::ParticleSystem>();
    item->startLifetime = 0.3f;
    effector->DragEffectItems.emplace_back(item);
  }
  effector->DragEffectEmits = std::vector<int>{1, 3, 1};
  effector->DragEffectEmitFlags = std::vector<bool>{true, false, false};
  engine::ui::Input::SetMultiTouchEnabled(true);
  for (int finger = 0; finger < 10; ++finger) {
    engine::ui::EventSystem::Press({100.0f + 150 * finger, 300}, engine::ui::PointerKind::Touch, finger);
  }
  Shell::Frame();
  for (int finger = 0; finger < 10; ++finger) {
    engine::ui::EventSystem::Move({120.0f + 150 * finger, 340}, engine::ui::PointerKind::Touch, finger);
  }
  engine::ui::EventSystem::ProcessQueued();
  effector->DelayDrag();
  if (engine::ui::Input::touchCount() != 10) state.SkipWithError("not ten fingers");
  int step = 0;
  for (auto _ : state) {
    effector->Update();
    // The particles die in a few frames in play; here the bench clears them now and then.
    if (++step % 64 == 0) {
      for (auto& item : effector->DragEffectItems) item->Clear(false);
    }
  }
  if (!effector->IsDragging()) state.SkipWithError("the trail was not emitted");
  engine::ui::Input::SetMultiTouchEnabled(false);
}
BENCHMARK(BM_TapEffectorTenFingersDragging);

}  // namespace
