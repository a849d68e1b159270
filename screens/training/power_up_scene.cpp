/*
 * Runs the power-up screen, from the choice of base and materials to the request itself. LoadView
 * reads the chosen ids from the scene data, ShowBaseState fills the bound fields for the base
 * alone, and Preview overwrites them with what the materials would bring. The two selection
 * buttons open another scene with data that says what may be picked. UnloadAsync notes the base's
 * id, which LoadView compares to tell whether earlier materials still belong to it.
 */
#include "screens/training/power_up_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "screens/training/growth_preview.h"

namespace kavro::scenes::trainingroom::powerup {

namespace {

using core::binding::DataBinding;
using training::UserAdmiral;

ScreenValues PowerUpValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "アドミラル強化";
  v.subTitle = "POWER UP";
  v.tutorialKey = "System_Tutorial_PowerUp";
  v.tutorialStory = "tutorial_power_up";
  v.tutorialName = "power_up";
  return v;
}

// The admiral level rows of the base's rarity and growth curve, in table order.
std::vector<training::LevelInfoPtr> LevelRows(const api::types::master::Admiral& master) {
  // Without master data a null table goes to the shared lookup instead of being dereferenced here.
  auto all = api::DataManager::Master();
  return training::LevelRows(all ? all->AdmiralLevel() : nullptr, master.Rarity(), master.ExpGrowth());
}

// True at the first faction both have; an admiral without factions shares none.
bool ShareFaction(const api::types::master::Admiral& a, const api::types::master::Admiral& b) {
  for (auto x : a.Faction())
    if (std::find(b.Faction().begin(), b.Faction().end(), x) != b.Faction().end()) return true;
  return false;
}

}  // namespace

PowerUpScene::PowerUpScene() : GrowthScreenOf(PowerUpValues()) {}

void PowerUpScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<PowerUpScene>("Kavro.Scenes.TrainingRoom.PowerUp.PowerUpScene")
        .Base<core::SceneBehaviour>()
        .Field("DifferenceStatus", &PowerUpScene::DifferenceStatus)
        .Field("SelectedMasterMaterials", &PowerUpScene::SelectedMasterMaterials)
        .Field("GreenCrest", &PowerUpScene::GreenCrest)
        .Field("BlueCrest", &PowerUpScene::BlueCrest)
        .Field("RedCrest", &PowerUpScene::RedCrest)
        .Field("NextLevel", &PowerUpScene::NextLevel)
        .Field("NextLevelExperimentMin", &PowerUpScene::NextLevelExperimentMin)
        .Field("NextLevelExperiment", &PowerUpScene::NextLevelExperiment)
        .Field("NextLevelExperimentMax", &PowerUpScene::NextLevelExperimentMax)
        .Field("NextLevelExperimentDisplay", &PowerUpScene::NextLevelExperimentDisplay)
        .Field("GetExperiment", &PowerUpScene::GetExperiment)
        .Field("ArmamentDisplay", &PowerUpScene::ArmamentDisplay)
        .Field("IsLuckUp", &PowerUpScene::IsLuckUp)
        .Field("IsAdmiralDisplay", &PowerUpScene::IsAdmiralDisplay)
        .Field("IsMaterialDisplay", &PowerUpScene::IsMaterialDisplay)
        .Field("IsMaterialDarkFrame", &PowerUpScene::IsMaterialDarkFrame)
        .Field("IsCalculateDisplay", &PowerUpScene::IsCalculateDisplay)
        .Field("IsEvolutionStart", &PowerUpScene::IsEvolutionStart)
        .Field("IsGreenCrestDisplay", &PowerUpScene::IsGreenCrestDisplay)
        .Field("IsBlueCrestDisplay", &PowerUpScene::IsBlueCrestDisplay)
        .Field("IsRedCrestDisplay", &PowerUpScene::IsRedCrestDisplay)
        .Field("IsPowerUpStart", &PowerUpScene::IsPowerUpStart)
        .Field("IsStatusOnlyDisplay", &PowerUpScene::IsStatusOnlyDisplay)
        .Property("IsExistMaterials", [](PowerUpScene& s) {
          // Readers get a copy of the flags, so they cannot change the screen's own.
          std::vector<bool> flags = s.IsExistMaterials;
          return flags;
        })
        .Method("PowerUpStart", [](PowerUpScene& s) { engine::Forget(s.PowerUpStart()); })
        .Method("ComingSoonDialogOpen", &PowerUpScene::ComingSoonDialogOpen);
    return true;
  }();
  (void)once;
}

// Fills the screen in stages, and returns true even when nothing is chosen or the base is no
// longer held. The order matters: the base comes first, then its plain state, then the materials
// and the preview on top.
engine::Task<bool> PowerUpScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  IsLuckUp = false;
  auto data = state.Data;
  bool chosen = false;
  // A missing or zero id means that no base was chosen. An id that is set but no longer held still
  // counts as chosen and leaves _admiral null, hence the null checks further down.
  if (data && data->Exist("AdmiralId") && training::IsNonZeroId(data->GetString("AdmiralId"))) {
    chosen = true;
    _admiral = training::FindAdmiralByText(data->GetString("AdmiralId"));
    DataBinding::Set("Admiral", _admiral);
    if (_admiral) {
      NextLevelExperimentDisplay = std::to_string(_admiral->NextLevelExperiment());
      if (_admiral->Master()->IsArmament()) ArmamentDisplay = " / 兵装";
    }
    const int64_t prev = data->GetLong("PrevAdmiralId", 0);
    // Materials picked for another base are dropped before the ids are read below. With 41 noted
    // earlier and 42 chosen now, AdmiralIds goes; with 41 again, or 0 for no earlier base, it
    // stays.
    if (data->Exist("PrevAdmiralId") && prev != 0 && (!_admiral || prev != _admiral->Id())) data->Remove("AdmiralIds");
    IsAdmiralDisplay = true;
    co_await Process(55);
  }
  // With no base the display flags keep their false defaults, so the base, material and cost
  // panels stay hidden.
  if (!chosen) co_return true;
  ShowBaseState();
  co_await Process(70);
  const auto ids = data->Get<std::vector<int64_t>>("AdmiralIds", {});
  // Materials count only while the base can still gain from them: a level below its maximum, or
  // luck of 99 or less.
  if (_admiral && (!_admiral->IsMaxLevel() || _admiral->Luk() <= 99) && !ids.empty()) {
    IsStatusOnlyDisplay = false;
    // Ids of admirals no longer held are skipped.
    for (int64_t id : ids)
      if (auto material = training::FindAdmiral(id)) _materials.push_back(material);
    DataBinding::Set("Materials", engine::reflect::ToValue(_materials));
    // Same order as _materials, since the layout picks a picture by the index of its frame.
    for (const auto& m : _materials) SelectedMasterMaterials.push_back(m->Master());
    co_await Process(80);
    // Needs _materials and SelectedMasterMaterials filled, and must run before the crest check
    // below, which reads the costs it sets.
    Preview();
    co_await Process(90);
    // Lights the frames from the front: three materials set flags 0 to 2 and clear the other
    // twelve.
    for (size_t i = 0; i < IsExistMaterials.size(); ++i) IsExistMaterials[i] = i < _materials.size();
    // Preview sets at most one of the three costs. The others stay 0, so in effect the crest of
    // the base's faction decides.
    IsPowerUpStart = training::HeldCount(13) >= GreenCrest && training::HeldCount(14) >= BlueCrest &&
                     training::HeldCount(15) >= RedCrest;
    IsCalculateDisplay = true;
  }
  co_return true;
}

// Shows the base before any material counts. At its maximum level the gauge comes from CapGauge
// and the remaining experience is dashed out; otherwise the record's own experience and bounds are
// used, or zeros without a base.
void PowerUpScene::ShowBaseState() {
  if (_admiral && _admiral->IsMaxLevel()) {
    const auto gauge = training::CapGauge(*_admiral, LevelRows(*_admiral->Master()));
    NextLevelExperimentMin = gauge.min;
    NextLevelExperiment = gauge.value;
    NextLevelExperimentMax = gauge.max;
    NextLevelExperimentDisplay = "-----";
    NextLevel = gauge.nextLevel;
    // Level and luck are both full, so the frames go dark and IsMaterialDisplay stays false, which
    // also disables the material button. With luck left to gain, materials remain selectable.
    if (_admiral->IsLukMax()) {
      IsMaterialDarkFrame = true;
      IsCalculateDisplay = true;
    } else {
      IsMaterialDisplay = true;
    }
    IsStatusOnlyDisplay = true;
    // Evolution is offered only if it would raise or otherwise change the level cap.
    IsEvolutionStart = _admiral->NextMaxLevel() != _admiral->MaxLevel();
    return;
  }
  IsMaterialDisplay = true;
  IsStatusOnlyDisplay = true;
  // Nothing changes yet: the level shown next is the base's own.
  NextLevel = _admiral ? _admiral->Level() : 0;
  NextLevelExperimentMin = _admiral ? _admiral->CurrentExperimentPoint() : 0;
  NextLevelExperiment = _admiral ? _admiral->ExperimentPoint() : 0;
  NextLevelExperimentMax = _admiral ? _admiral->NextExperimentPoint() : 0;
}

// Works out what the chosen materials give and cost. It dereferences _admiral, so the caller must
// have checked it, and it adds to GetExperiment, which starts at 0.
void PowerUpScene::Preview() {
  const auto& base = *_admiral->Master();
  // Truncation is per material, not on the sum: one worth 101 gives 121 with the bonus, so five
  // give 605 and not 606.
  for (const auto& material : _materials) {
    const auto& m = *material->Master();
    // The shared-faction bonus in double precision, truncated.
    GetExperiment += ShareFaction(base, m) ? static_cast<int32_t>(m.Exp() * 1.2) : m.Exp();
    // One material of the same master admiral as the base is enough.
    if (m.Id() == base.Id()) IsLuckUp = true;
  }
  const auto gauge = training::PreviewGauge(*_admiral, GetExperiment, LevelRows(base));
  NextLevel = gauge.nextLevel;
  NextLevelExperimentMin = gauge.min;
  NextLevelExperimentMax = gauge.max;
  NextLevelExperiment = gauge.value;
  // What is still missing after the gain: a gauge at 175 of 200 shows 25.
  NextLevelExperimentDisplay = std::to_string(NextLevelExperimentMax - NextLevelExperiment);
  // Compares stats at the previewed level with the evolve stage unchanged, as a power-up preview
  // moves the level alone.
  DifferenceStatus = _admiral->GetDifferenceStatus(NextLevel, _admiral->EvolveStage());
  const int32_t cost = api::types::master::Admiral::PowerupCostSum(SelectedMasterMaterials);
  // The materials determine the amount, the base's faction the colour. The first match wins, so
  // one crest at most is shown and charged in the preview.
  if (base.IsFactionAll()) {
    IsGreenCrestDisplay = true;
    GreenCrest = cost;
  } else if (base.IsFactionElect()) {
    IsBlueCrestDisplay = true;
    BlueCrest = cost;
  } else if (base.IsFactionEnd()) {
    IsRedCrestDisplay = true;
    RedCrest = cost;
  }
}

// Opens the base selection. Held admirals with neither level nor luck left to gain are listed as
// disabled, and the present base is added when there is one.
engine::Task<void> PowerUpScene::ChangeScene(std::string address) {
  auto data = std::make_shared<core::SceneData>();
  data->Set("NonMaterial", std::string("NonMaterial"));
  std::vector<int64_t> full;
  for (const auto& a : training::HeldAdmirals())
    if (a->IsFinalMaxLevel() && a->IsLukMax()) full.push_back(a->Id());
  data->Set("DisableLvMaxIds", full);
  if (_admiral) {
    data->Set("DisableBaseSelectId", _admiral->Id());
    data->Set("BaseId", _admiral->Id());
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

// Opens the material selection, and does nothing without a base, whose id the data needs.
engine::Task<void> PowerUpScene::MaterialChangeScene(std::string address) {
  if (!_admiral) co_return;
  auto data = std::make_shared<core::SceneData>();
  data->Set("Count", kMaterialCount);
  data->Set("DisableSupportId", training::SupportAdmiralId());
  data->Set("DisableFormationIds", training::DistinctDeckAdmirals());
  data->Set("DisableAdmiralLocked", true);
  data->Set("DisableFavorite", true);
  data->Set("DisableBaseSelectId", _admiral->Id());
  data->Set("BaseId", _admiral->Id());
  data->Set("ExpFirst", true);
  data->Set("IsPowerUp", true);
  // The current choice goes along under the key that LoadView reads.
  if (!_materials.empty()) {
    std::vector<int64_t> ids;
    for (const auto& m : _materials) ids.push_back(m->Id());
    data->Set("AdmiralIds", ids);
  }
  // At the level cap, held admirals are split by AdmiralId: those matching the base go ahead, the
  // rest are disabled. The base itself lands in the first list, but its id is also sent as
  // DisableBaseSelectId.
  if (_admiral->IsMaxLevel() && !_admiral->IsLukMax()) {
    // Only the same character still gives something: luck.
    std::vector<int64_t> ahead, others;
    for (const auto& a : training::HeldAdmirals()) (a->AdmiralId() == _admiral->AdmiralId() ? ahead : others).push_back(a->Id());
    data->Set("AheadIds", ahead);
    data->Set("DisableAdmiralIds", others);
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> PowerUpScene::ChangeEvolutionScene() { co_await OpenFor("Evolution", _admiral); }

// Plays the animation and sends nothing; the request is left to PowerUpStart, which is registered
// by name for reflection.
engine::Task<void> PowerUpScene::PowerUpAnimatorStart() {
  co_await PlayStartAnimation();
}

engine::Task<void> PowerUpScene::PowerUpStart() { co_await SendPowerUp(_admiral, _materials); }

void PowerUpScene::ComingSoonDialogOpen() { MessageBox("後日公開予定です"); }

engine::Task<void> PowerUpScene::UnloadAsync() {
  // Noted before the base class unloads. A 0 stands for no base, which LoadView treats as nothing
  // to compare.
  if (auto own = OwnData()) own->Set("PrevAdmiralId", static_cast<int64_t>(_admiral ? _admiral->Id() : 0));
  co_await ScreenSkeleton::UnloadAsync();
}

}  // namespace kavro::scenes::trainingroom::powerup
