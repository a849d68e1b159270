/*
 * Marks a master stage as cleared or not cleared on the server, then has the row redrawn. Both
 * public tasks funnel into Change, which must pass the NonProduction check before it reads the
 * row's data. It awaits one batch call and notifies the row's own binding key only after an answer
 * has come.
 */
#include "debug/overlay/satge_columm_item.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/reflect/registry.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::kavro_debug {

engine::Task<void> SatgeColummItem::StageClear() { return Change(true); }

engine::Task<void> SatgeColummItem::StageNonClear() { return Change(false); }

engine::Task<void> SatgeColummItem::Change(bool isClear) {
  auto* overlay = KavroDebugScene::Instance;
  if (!common::NonProduction(overlay ? overlay->Dialogs : nullptr)) co_return;
  engine::reflect::Value data = GetData();
  auto* row = engine::reflect::As<api::types::master::Stage>(data);
  if (!row) co_return;
  auto stages = std::make_shared<api::types::user::Stages>();
  auto stage = std::make_shared<api::types::user::Stage>();
  stage->SetStageId(row->Id());
  stage->SetIsClear(isClear);
  stages->Items().push_back(stage);
  // The lambda copies the shared pointer, so the list lives as long as the batch function does,
  // however late the function is called.
  api::DataManager::BatchFunction call = [stages](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.actionDebugChangeStageAsync(*stages)};
  };
  auto answer = co_await api::DataManager::OnBatchAsync(call);
  if (!answer) co_return;
  // The row's own path in its list, so that its clear state is read again.
  core::binding::DataBinding::Notify(GetKey());
}

}  // namespace kavro::scenes::kavro_debug
