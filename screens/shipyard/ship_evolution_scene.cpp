/*
 * Runs the evolution screen for one battleark, whose id arrives in the scene data as
 * "BattlearkId". LoadView looks the base up, works out the items its next stage takes, publishes
 * both for binding and sets which parts show. The handlers then work on the stored base: one opens
 * the box to pick another, one sends the evolution, one leads to the power-up screen.
 */
#include "screens/shipyard/ship_evolution_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"

namespace kavro::scenes::shipbuilding::shipevolution {

namespace {

using core::binding::DataBinding;

ScreenValues EvolutionValues() {
  ScreenValues v;
  v.title = "バトルアーク進化";
  v.subTitle = "EVOLUTION";
  v.tutorialKey = "System_Tutorial_ShipEvolution";
  v.tutorialStory = "tutorial_ship_evolution";
  v.tutorialName = "ship_evolution";
  return v;
}

bool AtCap(const training::UserBattleark& b) { return b.Level() == b.MaxLevel(); }
// The last stage is recognised by a cap that no longer grows: 40 with a next cap of 50 can still
// evolve, 50 with a next cap of 50 cannot.
bool HasNextStage(const training::UserBattleark& b) { return b.MaxLevel() != b.NextMaxLevel(); }

}  // namespace

ShipEvolutionScene::ShipEvolutionScene() : GrowthScreenOf(EvolutionValues()) {}

void ShipEvolutionScene::RegisterReflection() {
  // The static's initialiser runs on the first call only, so building the layout again registers
  // nothing twice. The registered handlers are synchronous, hence Forget, which starts the task
  // without waiting for it.
  static const bool once = [] {
    engine::reflect::Register<ShipEvolutionScene>("Kavro.Scenes.ShipBuilding.ShipEvolution.ShipEvolutionScene")
        .Base<core::SceneBehaviour>()
        .Method("EvolutionStart", [](ShipEvolutionScene& s) { engine::Forget(s.EvolutionStart()); })
        .Method("NextBuildUpScene", [](ShipEvolutionScene& s) { engine::Forget(s.NextBuildUpScene()); });
    return true;
  }();
  (void)once;
}

engine::Task<bool> ShipEvolutionScene::LoadView(core::SceneState& state) {
  auto data = state.Data;
  // Arriving without a usable id is a normal way in: loading still succeeds and the parts stay as
  // the layout set them.
  if (!data || !data->Exist("BattlearkId") || !training::IsNonZeroId(data->GetString("BattlearkId"))) co_return true;
  _battleark = training::FindBattlearkByText(data->GetString("BattlearkId"));
  if (!_battleark) co_return true;
  const auto& rows = Require(_battleark->Master().get(), "Master.Battleark").EvolveItem();
  // A stage the master gives no row for is shown as no base at all.
  if (HasNextStage(*_battleark) && !rows.empty() && !training::StageItems(rows, _battleark->EvolveStage())) {
    // Cleared before anything is bound, so Base() is null and IsEvolutionStart() refuses.
    _battleark.reset();
    co_return true;
  }
  DataBinding::Set("Battleark", _battleark);
  if (!HasNextStage(*_battleark)) {
    _evolutionItems.reset();
  } else if (!rows.empty()) {
    _evolutionItems = training::StageItems(rows, _battleark->EvolveStage());
  }
  // Without items an empty list is bound rather than nothing, so rows of an earlier base do not
  // linger.
  DataBinding::Set("EvolutionItems", engine::reflect::ToValue(_evolutionItems ? *_evolutionItems : std::vector<ItemListPtr>()));
  // Two separate answers go to the display: at the cap, and ready to start. A base at 39 of 40
  // gives false and false; one at 40 of 40 with too few items gives true and false.
  const bool atCap = AtCap(*_battleark);
  training::ShowEvolutionBase({ActiveFrame, StandbyFrameBig, ActiveFrameBig, FrameContent, Battleark, BattlearkName,
                               BaseSelectButton, BaseChangeButton, EvolutionStartDarkButton, EvolutionStartButton,
                               BattlearkBuildUpButton},
                              atCap, atCap && IsEvolutionStart());
  co_return true;
}

bool ShipEvolutionScene::IsEvolutionStart() const {
  // The null test must stay first, since the later checks dereference the base.
  return _battleark && training::ItemsCovered(_evolutionItems.get()) && AtCap(*_battleark) && HasNextStage(*_battleark);
}

// Sorts the held battlearks for the box. With a cap of 40 and a next cap of 50, level 39 goes to
// the disabled list and level 40 to neither; level 50 with both caps at 50 goes to the last-stage
// list. The cap is tested first, so a last-stage one still below it counts as disabled.
engine::Task<void> ShipEvolutionScene::ChangeScene(std::string address) {
  std::vector<int64_t> disabled, lastStage;
  for (const auto& b : training::HeldBattlearks()) {
    auto master = b ? b->Master() : nullptr;
    // Those without a master or of another ExpItem kind are left out of both lists.
    if (!master || master->ExpItem() != api::types::master::ExpItem::Normal) continue;
    if (!AtCap(*b)) {
      disabled.push_back(b->Id());
    } else if (!HasNextStage(*b)) {
      lastStage.push_back(b->Id());
    }
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableLastEvolutionIds", lastStage);
  data->Set("DisableBattlearkIds", disabled);
  data->Set("NonMaterial", std::string("NonMaterial"));
  // The present base is named only when there is one, so a first choice carries neither key.
  if (_battleark) {
    data->Set("DisableBaseSelectId", _battleark->Id());
    data->Set("BaseId", _battleark->Id());
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> ShipEvolutionScene::EvolutionStart() { co_await SendEvolution(_battleark, false); }

engine::Task<void> ShipEvolutionScene::NextBuildUpScene() { co_await OpenFor("BuildUp", _battleark); }

}  // namespace kavro::scenes::shipbuilding::shipevolution
