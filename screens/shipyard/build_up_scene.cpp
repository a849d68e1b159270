/*
 * Runs the battleark build up screen: shows the chosen base, previews what the chosen materials
 * would give, and opens the selection and evolution screens. LoadView reads the base and material
 * ids from the scene data, ShowBaseState fills the display for the base alone, and Preview then
 * overwrites the gauge and stats with the values after the gain. The results go into reflected
 * fields that the layout reads by name. Selection screens get the current choice through new scene
 * data, and UnloadAsync stores the base id so that the next load can tell whether the base
 * changed.
 */
#include "screens/shipyard/build_up_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "screens/training/growth_preview.h"

namespace kavro::scenes::shipbuilding::buildup {

namespace {

using core::binding::DataBinding;

// The id whose held count IsPower compares with the cost.
constexpr int32_t kRudPoint = 4;

ScreenValues BuildUpValues() {
  ScreenValues v;
  v.title = "バトルアーク強化";
  v.subTitle = "BUILD UP";
  v.tutorialKey = "System_Tutorial_BuildUp";
  v.tutorialStory = "tutorial_build_up";
  v.tutorialName = "build_up";
  return v;
}

// Rarity and experience growth pick the rows for this battleark. When there is no master data, a
// null table is passed on.
std::vector<training::LevelInfoPtr> LevelRows(const api::types::master::Battleark& master) {
  auto all = api::DataManager::Master();
  return training::LevelRows(all ? all->BattlearkLevel() : nullptr, master.Rarity(), master.ExpGrowth());
}

bool AtCap(const training::UserBattleark& b) { return b.Level() == b.MaxLevel(); }

}  // namespace

BuildUpScene::BuildUpScene() : GrowthScreenOf(BuildUpValues()) {}

void BuildUpScene::RegisterReflection() {
  // The names are those used in the layout's paths. PowerUpStart is wrapped because a caller by
  // name does not wait for the task: Forget starts it and lets it run on.
  static const bool once = [] {
    engine::reflect::Register<BuildUpScene>("Kavro.Scenes.ShipBuilding.BuildUp.BuildUpScene")
        .Base<core::SceneBehaviour>()
        .Field("DifferenceStatus", &BuildUpScene::DifferenceStatus)
        .Field("SelectedMasterMaterials", &BuildUpScene::SelectedMasterMaterials)
        .Field("NextLevel", &BuildUpScene::NextLevel)
        .Field("NextLevelExperimentMin", &BuildUpScene::NextLevelExperimentMin)
        .Field("NextLevelExperiment", &BuildUpScene::NextLevelExperiment)
        .Field("NextLevelExperimentMax", &BuildUpScene::NextLevelExperimentMax)
        .Field("GetExperiment", &BuildUpScene::GetExperiment)
        .Field("UseCost", &BuildUpScene::UseCost)
        .Field("NextExp", &BuildUpScene::NextExp)
        .Field("IsBattlearkDisplay", &BuildUpScene::IsBattlearkDisplay)
        .Field("IsMaterialDisplay", &BuildUpScene::IsMaterialDisplay)
        .Field("IsMaterialDarkFrame", &BuildUpScene::IsMaterialDarkFrame)
        .Field("IsCalculateDisplay", &BuildUpScene::IsCalculateDisplay)
        .Field("IsEvolutionStart", &BuildUpScene::IsEvolutionStart)
        .Field("IsStatusOnlyDisplay", &BuildUpScene::IsStatusOnlyDisplay)
        .Field("IsAkpDisplay", &BuildUpScene::IsAkpDisplay)
        .Field("IsBuildUpStart", &BuildUpScene::IsBuildUpStart)
        .Property("IsExistMaterials", [](BuildUpScene& s) {
          // Handed out as a copy, so changing the returned list does not change the scene's flags.
          std::vector<bool> flags = s.IsExistMaterials;
          return flags;
        })
        .Method("IsPower", &BuildUpScene::IsPower)
        .Method("PowerUpStart", [](BuildUpScene& s) { engine::Forget(s.PowerUpStart()); })
        .Method("ComingSoonDialogOpen", &BuildUpScene::ComingSoonDialogOpen);
    return true;
  }();
  (void)once;
}

// Works in stages and stops early when a stage has nothing to go on: no id leaves the screen
// without a base, while no materials or a base at the cap leaves it with the base state only. All
// these exits still return true.
engine::Task<bool> BuildUpScene::LoadView(core::SceneState& state) {
  auto data = state.Data;
  if (!data || !data->Exist("BattlearkId") || !training::IsNonZeroId(data->GetString("BattlearkId"))) co_return true;
  _battleark = training::FindBattlearkByText(data->GetString("BattlearkId"));
  DataBinding::Set("Battleark", _battleark);
  // A first value only: ShowBaseState replaces it with dashes at the cap, and Preview with the
  // rest after the gain.
  if (_battleark) NextExp = std::to_string(_battleark->NextLevelExperiment());
  const int64_t prev = data->GetLong("PrevBattlearkId", 0);
  // Chosen materials belong to the base they were chosen for. If the last base was 22 and this one
  // is 31, the list is dropped; with 22 again, or 0 for no earlier base, it is kept. This must
  // happen before the ids are read below.
  if (prev != 0 && (!_battleark || prev != _battleark->Id())) data->Remove("BattlearkIds");
  ShowBaseState();
  const auto ids = data->Get<std::vector<int64_t>>("BattlearkIds", {});
  if (!_battleark || ids.empty() || AtCap(*_battleark)) co_return true;
  IsStatusOnlyDisplay = false;
  // Ids of battlearks no longer held are skipped.
  for (int64_t id : ids)
    if (auto material = training::FindBattleark(id)) _materials.push_back(material);
  DataBinding::Set("Materials", engine::reflect::ToValue(_materials));
  // One entry per material in the same order, so entry i belongs to picture frame i.
  for (const auto& m : _materials) SelectedMasterMaterials.push_back(m->Master());
  // The cost comes before the preview.
  UseCost = api::types::master::Battleark::PowerupCostSum(SelectedMasterMaterials);
  IsAkpDisplay = UseCost != 0;
  // Needs SelectedMasterMaterials filled, since the gain is summed from it.
  Preview();
  // With three materials, flags 0 to 2 become true and the rest false.
  for (size_t i = 0; i < IsExistMaterials.size(); ++i) IsExistMaterials[i] = i < _materials.size();
  IsCalculateDisplay = true;
  // IsPower compares with UseCost, so the cost must be set by now.
  IsBuildUpStart = IsPower();
  co_return true;
}

// Sets the display for the base without materials. At the cap, material choice gives way to the
// dark frames and perhaps evolution; below it, or with no battleark found, material choice is
// shown.
void BuildUpScene::ShowBaseState() {
  IsBattlearkDisplay = true;
  IsStatusOnlyDisplay = true;
  if (_battleark && AtCap(*_battleark)) {
    NextExp = "------";
    // At the cap the gauge is worked out from the level rows instead of being read from the
    // record's own points as below.
    const auto gauge = training::CapGauge(*_battleark, LevelRows(Require(_battleark->Master().get(), "Master")));
    NextLevelExperimentMin = gauge.min;
    NextLevelExperiment = gauge.value;
    NextLevelExperimentMax = gauge.max;
    NextLevel = gauge.nextLevel;
    IsMaterialDarkFrame = true;
    IsCalculateDisplay = true;
    // A maximum level of 40 with a next one of 50 allows evolution; two equal values mean there is
    // no further stage to gain levels from.
    IsEvolutionStart = _battleark->NextMaxLevel() != _battleark->MaxLevel();
    return;
  }
  IsMaterialDisplay = true;
  // An id that matches no held battleark gives a gauge of zeros.
  NextLevelExperimentMin = _battleark ? _battleark->CurrentExperimentPoint() : 0;
  NextLevelExperiment = _battleark ? _battleark->ExperimentPoint() : 0;
  NextLevelExperimentMax = _battleark ? _battleark->NextExperimentPoint() : 0;
}

// Expects a base, which LoadView has checked. GetExperiment is added to, not reset, so a second
// call on the same scene would count the materials twice.
void BuildUpScene::Preview() {
  // The plain sum of the materials' experience: no bonus of any kind.
  for (const auto& m : SelectedMasterMaterials)
    if (m) GetExperiment += m->Exp();
  const auto gauge = training::PreviewGauge(*_battleark, GetExperiment, LevelRows(*_battleark->Master()));
  NextLevel = gauge.nextLevel;
  NextLevelExperimentMin = gauge.min;
  NextLevelExperimentMax = gauge.max;
  NextLevelExperiment = gauge.value;
  // Experience still missing after the gain: a maximum of 220 and a value of 160 give "60". At the
  // maximum level there is nothing left to reach, so it is "0".
  NextExp = NextLevel == _battleark->MaxLevel() ? std::string("0") : std::to_string(NextLevelExperimentMax - NextLevelExperiment);
  // Stats at the previewed level but the present evolve stage, as a power-up does not evolve.
  DifferenceStatus = _battleark->GetDifferenceStatus(NextLevel, _battleark->EvolveStage());
}

// An exact match is enough: 500 held pays a cost of 500, and a cost of 0 passes with none held.
bool BuildUpScene::IsPower() const { return training::HeldCount(kRudPoint) >= UseCost; }

// Opens base selection. With a base already chosen, its id goes along under both keys; otherwise
// neither key is set.
engine::Task<void> BuildUpScene::ChangeScene(std::string address) {
  auto data = std::make_shared<core::SceneData>();
  data->Set("NonMaterial", std::string("NonMaterial"));
  if (_battleark) {
    data->Set("DisableBaseSelectId", _battleark->Id());
    data->Set("BaseId", _battleark->Id());
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> BuildUpScene::MaterialChangeScene(std::string address) {
  // Materials are chosen for a base, so without one no screen opens.
  if (!_battleark) co_return;
  auto data = std::make_shared<core::SceneData>();
  data->Set("Count", kMaterialCount);
  // Hands the current choice over so it is not lost; ids no longer held were already left out by
  // LoadView.
  if (!_materials.empty()) {
    std::vector<int64_t> ids;
    for (const auto& m : _materials) ids.push_back(m->Id());
    data->Set("BattlearkIds", ids);
  }
  // Deck members, the support battleark, locked ones and the base itself are passed as not
  // selectable.
  data->Set("DisableFormationIds", training::DistinctDeckBattlearks());
  data->Set("DisableSupportId", training::SupportBattlearkId());
  data->Set("DisableBattlearkLocked", true);
  data->Set("DisableBaseSelectId", _battleark->Id());
  data->Set("BaseId", _battleark->Id());
  data->Set("ExpFirst", true);
  data->Set("IsBuildUp", true);
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> BuildUpScene::ChangeEvolutionScene() { co_await OpenFor("ShipEvolution", _battleark); }

// The start button only plays the animation; the request is sent by PowerUpStart, which is reached
// by its registered name.
engine::Task<void> BuildUpScene::PowerUpAnimatorStart() {
  co_await PlayStartAnimation();
}

// Sends the same base and materials that LoadView used for the preview.
engine::Task<void> BuildUpScene::PowerUpStart() { co_await SendPowerUp(_battleark, _materials); }

void BuildUpScene::ComingSoonDialogOpen() { MessageBox("後日公開予定です"); }

// Stores the base id, or 0 for none, for the comparison in LoadView. The cast keeps it the 64-bit
// type that GetLong reads back.
engine::Task<void> BuildUpScene::UnloadAsync() {
  if (auto own = OwnData()) own->Set("PrevBattlearkId", static_cast<int64_t>(_battleark ? _battleark->Id() : 0));
  co_await ScreenSkeleton::UnloadAsync();
}

}  // namespace kavro::scenes::shipbuilding::buildup
