/*
 * Shows one admiral as the base for an evolution, with the items, crest cost and badge of the next
 * stage, and starts the evolution or moves on to other screens. LoadView fills _admiral,
 * _evolutionItems and CrestCost, and IsEvolutionStart judges from those three, so it has to be
 * asked after they are set. The player's actions first take a lock and end without effect when
 * they get none. As a local of the coroutine, the lock is held until the awaited work is done.
 */
#include "screens/training/evolution_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"

namespace kavro::scenes::trainingroom::evolution {

namespace {

using core::binding::DataBinding;

ScreenValues EvolutionValues() {
  ScreenValues v;
  v.title = "アドミラル進化";
  v.subTitle = "EVOLUTION";
  v.tutorialKey = "System_Tutorial_Evolution";
  v.tutorialStory = "tutorial_evolution";
  v.tutorialName = "evolution";
  return v;
}

// At the last stage the next maximum equals the present one. Level 40 of 40 with a next maximum of
// 50 can evolve; 30 of 40 cannot yet, and 40 of 40 with 40 next never will.
bool CanEvolve(const training::UserAdmiral& a) { return a.Level() == a.MaxLevel() && a.MaxLevel() != a.NextMaxLevel(); }

}  // namespace

EvolutionScene::EvolutionScene() : GrowthScreenOf(EvolutionValues()) {}

// Registers once however often it is called. EvolutionStart is a coroutine, so the bound method
// starts it and does not wait for it.
void EvolutionScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<EvolutionScene>("Kavro.Scenes.TrainingRoom.Evolution.EvolutionScene")
        .Base<core::SceneBehaviour>()
        .Field("Badge", &EvolutionScene::Badge)
        .Field("IsBadgeExist", &EvolutionScene::IsBadgeExist)
        .Field("CrestCost", &EvolutionScene::CrestCost)
        .Field("ArmamentDisplay", &EvolutionScene::ArmamentDisplay)
        .Method("EvolutionStart", [](EvolutionScene& s) { engine::Forget(s.EvolutionStart()); });
    return true;
  }();
  (void)once;
}

// Returns true on each path: a missing or zero id and an unknown admiral count as a screen without
// a base, not as a failed load. Those paths end before anything is bound or ShowEvolutionBase is
// called.
engine::Task<bool> EvolutionScene::LoadView(core::SceneState& state) {
  auto data = state.Data;
  if (!data || !data->Exist("AdmiralId") || !training::IsNonZeroId(data->GetString("AdmiralId"))) co_return true;
  _admiral = training::FindAdmiralByText(data->GetString("AdmiralId"));
  if (!_admiral) co_return true;
  const auto master = _admiral->Master();
  const auto& rows = master->EvolveItem();
  const bool nextStage = _admiral->NextMaxLevel() != _admiral->MaxLevel();
  // A stage the master gives no row for is shown as no base at all.
  if (!rows.empty() && nextStage &&
      (_admiral->EvolveStage() < 0 || _admiral->EvolveStage() >= static_cast<int32_t>(rows.size()) ||
       !rows[_admiral->EvolveStage()])) {
    // After this check EvolveStage is a valid index with a non-null row whenever there are rows
    // and a next stage, and the item and cost lookups below depend on that. With three rows,
    // stages 0 to 2 pass.
    _admiral.reset();
    co_return true;
  }
  if (master->IsArmament()) ArmamentDisplay = " / 兵装";
  DataBinding::Set("Admiral", _admiral);
  if (!rows.empty() && nextStage) {
    _evolutionItems = training::StageItems(rows, _admiral->EvolveStage());
    CrestCost = rows[_admiral->EvolveStage()]->UseCost();
  } else {
    _evolutionItems.reset();
    CrestCost = 0;
  }
  // CrestCost is a plain field, so a change has to be announced for its binding to read it again.
  DataBinding::Notify("Scene.CrestCost");
  // Without items an empty list is published, which replaces whatever an earlier load had bound.
  DataBinding::Set("EvolutionItems", engine::reflect::ToValue(_evolutionItems ? *_evolutionItems : std::vector<ItemListPtr>()));
  // Only a next stage brings a badge: at the last one the next stage is the stage itself, whose
  // badge the admiral already wears.
  if (!master->NormalBadge().empty() && nextStage) {
    // Cleared first, so that when no badge has the next stage's rank, IsBadgeExist turns false and
    // no old badge remains.
    Badge.reset();
    for (const auto& badge : master->NormalBadge())
      if (badge && badge->Rank() == _admiral->NextEvolveStage()) {
        Badge = badge;
        break;
      }
    IsBadgeExist = Badge != nullptr;
  } else {
    IsBadgeExist = false;
  }
  // The level alone decides the first flag; the second also asks for items, crests and a next
  // stage, so it is never true without the first.
  const bool atCap = _admiral->Level() == _admiral->MaxLevel();
  training::ShowEvolutionBase({ActiveFrame, StandbyFrameBig, ActiveFrameBig, FrameContent, Admiral, AdmiralName,
                               BaseSelectButton, BaseChangeButton, EvolutionStartDarkButton, EvolutionStartButton,
                               AdmiralPowerUpButton},
                              atCap, atCap && IsEvolutionStart());
  co_return true;
}

// An admiral whose master has no evolution rows skips the crest check, but still has to pass
// CanEvolve.
bool EvolutionScene::IsEvolutionStart() const {
  if (!_admiral) return false;
  if (!training::ItemsCovered(_evolutionItems.get())) return false;
  const auto master = _admiral->Master();
  if (!master->EvolveItem().empty() && !training::AnyCrestCovers(*master, CrestCost)) return false;
  return CanEvolve(*_admiral);
}

// Opens the given scene with the admirals that cannot serve as a base. Experience items are left
// out of both lists. An admiral below the level cap is only disabled, while one at the last stage
// is in both lists, so lastStage is a subset of disabled.
engine::Task<void> EvolutionScene::ChangeScene(std::string address) {
  auto lock = TakeAction();
  if (!lock) co_return;
  std::vector<int64_t> disabled, lastStage;
  for (const auto& a : training::HeldAdmirals()) {
    if (a->Master()->ExpItem() != api::types::master::ExpItem::Normal) continue;
    if (CanEvolve(*a)) continue;
    disabled.push_back(a->Id());
    if (a->MaxLevel() == a->NextMaxLevel()) lastStage.push_back(a->Id());
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableAdmiralIds", disabled);
  data->Set("DisableLastEvolutionIds", lastStage);
  data->Set("NonMaterial", std::string("NonMaterial"));
  // The present base travels along twice, once to be disabled in the selection and once as the
  // base itself.
  if (_admiral) {
    data->Set("DisableBaseSelectId", _admiral->Id());
    data->Set("BaseId", _admiral->Id());
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> EvolutionScene::EvolutionAnimatorStart() {
  auto lock = TakeAction();
  if (!lock) co_return;
  co_await PlayStartAnimation();
}

// Takes the request lock, where the scene changes and the animation take the action lock.
engine::Task<void> EvolutionScene::EvolutionStart() {
  auto lock = TakeRequest();
  if (!lock) co_return;
  co_await SendEvolution(_admiral, true);
}

engine::Task<void> EvolutionScene::NextPowerUpScene() {
  auto lock = TakeAction();
  if (!lock) co_return;
  co_await OpenFor("PowerUp", _admiral);
}

}  // namespace kavro::scenes::trainingroom::evolution
