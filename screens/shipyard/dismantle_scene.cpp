/*
 * Supplies what the shared sale list needs to dismantle battlearks: texts and lookups, the yield
 * of a selection, the limit warning and the requests. Yield and EmptyYield recompute the totals
 * and publish them through DataBinding. OverLimit later reads ScrapMaterial as they left it, so a
 * changed selection has to pass through one of them before the limit is checked. Lock changes and
 * the sale are built as separate batches, and Reload runs the whole load again.
 */
#include "screens/shipyard/dismantle_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "screens/training/sale_list_registration.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"

namespace kavro::scenes::shipyard::dismantle {

namespace {

using core::binding::DataBinding;
using training::UserBattleark;
using training::UserBattlearkPtr;

DismantleScene::Rules DismantleRules() {
  DismantleScene::Rules r;
  // The texts are matched by position. The fourth to sixth make up the limit warning, with the
  // item names placed between the fourth and the fifth.
  r.texts = {"バトルアークが選択されていません。", "選択したバトルアークを解体しますか？", "解体する",
             "解体後に取得できる資材が上限を超えています。", "上限を超える資材は破棄されます。", "解体を続けますか？",
             "バトルアークを解体しました。"};
  r.held = &training::HeldBattlearks;
  r.find = &training::FindBattleark;
  r.tags = &formation::box::BattlearkTagKeys();
  r.detailScene = "BattlearkDetail";
  r.detailKey = "BattlearkId";
  return r;
}

// Count of the first scrap entry of that item; 0 without one.
int32_t FirstOfItem(const api::types::master::Battleark& master, int32_t itemId) {
  // Later entries of the same item are ignored: entries of 20 and 5 for one item give 20, not 25.
  // Null entries are skipped.
  for (const auto& item : master.ScrapMaterialId())
    if (item && item->ItemId() == itemId) return item->Count();
  return 0;
}

}  // namespace

DismantleScene::DismantleScene() : SaleList(Values("バトルアーク解体", "DISMANTLE", 1 | 16 | 64), DismantleRules()) {}

void DismantleScene::RegisterReflection() {
  static const bool once = [] {
    using S = DismantleScene;
    engine::reflect::Register<Scrap>("Kavro.Scenes.Shipyard.Dismantle.DismantleScene.Scrap")
        .Field("MaterialA", &Scrap::MaterialA)
        .Field("MaterialB", &Scrap::MaterialB)
        .Field("MaterialC", &Scrap::MaterialC)
        .Field("MaterialD", &Scrap::MaterialD)
        .Field("SpMaterialA", &Scrap::SpMaterialA)
        .Field("SpMaterialB", &Scrap::SpMaterialB);
    auto type = engine::reflect::Register<S>("Kavro.Scenes.Shipyard.Dismantle.DismantleScene");
    type.Base<core::SceneBehaviour>().Field("Battleark", &S::Battleark)
        .Field("ScrapMaterial", &S::ScrapMaterial);
    training::RegisterSaleListMembers(type, "BattlearkFilter");
    return true;
  }();
  (void)once;
}

engine::Task<bool> DismantleScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  co_await LoadList(state, true);
  co_await EndLoad();
  co_return true;
}

void DismantleScene::ScrapMaterialInitialize() {
  ScrapMaterial = Scrap{};
  // The bound value is built from a temporary copy, so later changes to the member do not reach
  // it; code that alters ScrapMaterial has to call Set again, as Yield does at its end.
  DataBinding::Set("ScrapMaterial", engine::reflect::ToValue(Scrap(ScrapMaterial)));
}

void DismantleScene::Yield(const std::vector<UserBattlearkPtr>& selected) {
  // Totals are rebuilt from zero for the whole selection. One battleark of 30 rud points with 20
  // of A and 5 of D, plus one of 5 rud points with 10 of B, gives 35 rud points, A 20, B 10 and D
  // 5.
  ScrapMaterialInitialize();
  int32_t akp = 0;
  for (const auto& b : selected) {
    const auto master = b->Master();
    ScrapMaterial.MaterialA += FirstOfItem(*master, 71);
    ScrapMaterial.MaterialB += FirstOfItem(*master, 72);
    ScrapMaterial.MaterialC += FirstOfItem(*master, 73);
    ScrapMaterial.MaterialD += FirstOfItem(*master, 74);
    ScrapMaterial.SpMaterialA += FirstOfItem(*master, api::types::user::Inventorys::SP_MATERIAL_RARE);
    ScrapMaterial.SpMaterialB += FirstOfItem(*master, api::types::user::Inventorys::SP_MATERIAL_SP_RARE);
    akp += master->SalePrice();
  }
  _akp = akp;
  DataBinding::Set("Akp", engine::reflect::ToValue(_akp));
  DataBinding::Set("ScrapMaterial", engine::reflect::ToValue(Scrap(ScrapMaterial)));
}

void DismantleScene::EmptyYield(bool atLoad) {
  _akp = 0;
  // A load shows the number, an emptied selection the text.
  DataBinding::Set("Akp", atLoad ? engine::reflect::ToValue(0) : engine::reflect::ToValue(std::string("0")));
  ScrapMaterialInitialize();
}

std::vector<std::string> DismantleScene::OverLimit(const std::vector<UserBattlearkPtr>&) {
  // The yield as the last preview left it, against the one limit of every building material.
  auto user = api::DataManager::User();
  // Without a user or profile the limit is 0, and each listed item that is held or gained at all
  // is reported.
  const int32_t limit = user && user->Profile() ? user->Profile()->MaxMaterial() : 0;
  // The order here is the order of the names in the warning. The two SP materials are left out and
  // so never cause one.
  const std::pair<int32_t, int32_t> gains[] = {{71, ScrapMaterial.MaterialA},
                                               {72, ScrapMaterial.MaterialB},
                                               {73, ScrapMaterial.MaterialC},
                                               {74, ScrapMaterial.MaterialD}};
  std::vector<std::string> over;
  for (auto [itemId, gained] : gains) {
    // Reaching the limit exactly is allowed: with a limit of 1000, 960 held and 40 gained pass,
    // while 961 and 40 are reported.
    if (limit >= training::HeldCount(itemId) + gained) continue;
    auto row = training::MasterItem(itemId);
    // An item without a master row is still reported, with an empty name.
    over.push_back(row ? row->Name() : std::string());
  }
  return over;
}

void DismantleScene::LogSale(const UserBattleark& unit) { core::Analytics::BattlearkDismantle(unit); }

DismantleScene::ApiClient::BatchCalls DismantleScene::LockCalls(ApiClient& client,
                                                                const api::types::ChangeAttribute& locked,
                                                                const api::types::ChangeAttribute& unlocked) {
  return ApiClient::BatchCalls{client.SetUserBattlearkAttrAsync(locked), client.SetUserBattlearkAttrAsync(unlocked)};
}

DismantleScene::ApiClient::BatchCalls DismantleScene::SaleCalls(ApiClient& client, const api::types::IdList& ids) {
  return ApiClient::BatchCalls{client.ActionSaleBattlearkAsync(ids)};
}

engine::Task<void> DismantleScene::Reload() {
  // The whole load again: the base step, the music and every load step.
  if (auto state = core::GameManager::CurrentState()) co_await LoadAsync(*state);
  // The notices come after the load, so the bindings read the fresh copies and not the list from
  // before the sale.
  DataBinding::Notify("Scene");
  DataBinding::Notify("User");
}

}  // namespace kavro::scenes::shipyard::dismantle
