// The home screen's layout over a small store: master stages, the player's records and a
// fixed clock, with the behaviour published under "Scene".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/reflect/registry.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/home/home_layout.h"
#include "shell/home/home_scene.h"
#include "shell/home/home_widget_test_support.h"
#include "shell/home/quest_banner_view.h"

namespace kavro::scenes::home::testing {

namespace master = api::types::master;

// AddStage copies these fields into a master record. The id alone has no default, so StageRow{5}
// becomes a published battle stage with parent 0 on map 1.
struct StageRow {
  int32_t id;
  int32_t parent = 0;
  int32_t order = 0;
  master::StageType type = master::StageType::Battle;
  int32_t mapId = 1;
  int32_t label = 0;
};

class HomeTest : public HomeWidgetTest {
 protected:
  // The same masterAll and user go into both the RPC store and the scoped data context, so code
  // that reads by either way meets one set of records, with the clock fixed at 03:00 UTC on 1 May
  // 2026.
  void SetUp() override {
    HomeWidgetTest::SetUp();
    masterAll = std::make_shared<master::All>();
    masterAll->SetStages(std::make_shared<master::Stages>());
    user = std::make_shared<api::types::user::All>();
    user->SetUser(std::make_shared<api::types::user::User>());
    user->SetProfile(std::make_shared<api::types::user::Profile>());
    user->SetConfig(std::make_shared<api::types::user::Config>());
    user->Config()->Items()["System_Tutorial_Main"] = "210";
    user->SetStage(std::make_shared<api::types::user::Stages>());
    auto store = std::make_shared<api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(user);
    api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<data::ScopedDataContext>(masterAll, user, base::DateTime(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc));
    core::GameManager::SetCurrentState(std::make_shared<core::SceneState>("Home"));
  }
  void TearDown() override {
    // The context goes first, while the store is still in place, which undoes SetUp in reverse
    // order.
    context.reset();
    api::GrpcUtil::SetRpcResult(nullptr);
    HomeWidgetTest::TearDown();
  }

  std::shared_ptr<master::Stage> AddStage(const StageRow& r) {
    auto s = std::make_shared<master::Stage>();
    s->SetId(r.id);
    s->SetParentId(r.parent);
    s->SetOrder(r.order);
    s->SetType(r.type);
    s->SetActive(master::ActiveStatus::Publish);
    s->SetMapId(r.mapId);
    s->SetLabelIndex(r.label);
    // The map place follows from the id, so stages with different ids lie apart: id 5 is at (5,
    // -5).
    s->SetMapX(static_cast<float>(r.id));
    s->SetMapY(-static_cast<float>(r.id));
    masterAll->Stages()->Items().push_back(s);
    return s;
  }

  // The layout with the behaviour under "Scene"; the list reset to `position`.
  HomeScene* Build(int position = 2) {
    HomeScene::RegisterReflection();
    root = HomeLayout::Build();
    home = root->GetComponent<HomeScene>();
    core::binding::DataBinding::Set("Scene", engine::reflect::Ref(*home));
    Frame();
    ResetList(position);
    return home;
  }
  void ResetList(int position) {
    // Reset is a coroutine that may wait for the repeater to rebuild; the three frames give it
    // time to finish.
    engine::Forget(view()->Reset(position, false));
    Frames(3);
  }
  // Frames until the list has selected a banner (bounded).
  int Settle(int maxFrames = 240) {
    // Runs no frame when a banner is already selected, and gives -1 when the list has not arrived
    // within maxFrames.
    for (int i = 0; i < maxFrames && view()->SelectedItem() < 0; ++i) Frame();
    return view()->SelectedItem();
  }
  home::questbanner::QuestBannerView* view() const { return home->QuestBannerView.Get(); }
  int SelectedStageRow() const {
    const int s = view()->SelectedItem();
    auto items = view()->Items();
    // -1 stands for no selection, for an index past the active banners and, below, for a banner
    // without a stage.
    if (s < 0 || s >= static_cast<int>(items.size())) return -1;
    auto stage = items[s]->Stage();
    return stage ? stage->Id() : -1;
  }
  engine::Vector2 CentreOf(engine::Node* node) const {
    auto corners = node->GetRectTransform()->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void TapBanner(int index) {
    auto items = view()->Items();
    // A fatal assertion leaves just this helper, not the calling test. The tap itself is a direct
    // call of Select, without a pointer event.
    ASSERT_LT(index, static_cast<int>(items.size()));
    engine::Forget(items[index]->Select());
    Frame();
  }

  std::shared_ptr<master::All> masterAll;
  std::shared_ptr<api::types::user::All> user;
  std::unique_ptr<data::ScopedDataContext> context;
  // Null, like home, until Build has run.
  engine::Node* root = nullptr;
  HomeScene* home = nullptr;
};

}  // namespace kavro::scenes::home::testing
