/*
 * Pairs the normal badges of a base and a material by id, works out the cost and the new levels,
 * and sends the power-up request. Mode tells whether AdmiralId in the scene data means the base or
 * the material, and SelectAdmiralId keeps the base meanwhile. In LoadView, SortNormalBadge sets
 * costs and match count and NecessaryCrestSetActive sets the crest flags; IsBadgePowerUpStart
 * reads both, so it has to run last.
 */
#include "screens/training/badge_power_up_scene.h"

#include <algorithm>
#include <utility>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"

namespace kavro::scenes::trainingroom::badgepowerup {

namespace {

using api::types::master::TagType;
using core::binding::DataBinding;
using training::Show;

ScreenValues BadgeValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "バッジ強化";
  v.subTitle = "BADGE POWER UP";
  v.tutorialKey = "System_Tutorial_BadgePowerUp";
  v.tutorialStory = "tutorial_badge_power_up";
  v.tutorialName = "badge_power_up";
  return v;
}

// Searches the rows for the level. Null means no master data or no such row, and the caller then
// adds no cost.
std::shared_ptr<api::types::master::PassiveRank> RankRow(int32_t level) {
  auto master = api::DataManager::Master();
  if (!master || !master->PassiveRank()) return nullptr;
  for (const auto& row : master->PassiveRank()->Items())
    if (row && row->Level() == level) return row;
  return nullptr;
}

// One common badge id is enough; levels are not compared and null entries are skipped.
bool SharesBadge(const training::UserAdmiral& a, const training::UserAdmiral& b) {
  for (const auto& x : a.NormalBadge())
    for (const auto& y : b.NormalBadge())
      if (x && y && x->Id() == y->Id()) return true;
  return false;
}

// Moves the element at `from` to `to` (from >= to), keeping the others' order.
template <class T>
void MoveTo(std::vector<T>& list, size_t from, size_t to) {
  // The element is copied out before the erase destroys its place. Because from is not below to,
  // the erase does not shift the target: moving index 2 to 0 turns [A, B, C, D] into [C, A, B, D].
  T item = list[from];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), item);
}

}  // namespace

BadgePowerUpScene::BadgePowerUpScene() : ScreenSkeleton(BadgeValues()) {}

void BadgePowerUpScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<BadgePowerUpScene>("Kavro.Scenes.TrainingRoom.BadgePowerUp.BadgePowerUpScene")
        .Base<core::SceneBehaviour>()
        .Field("AdmiralBadgeLineCount", &BadgePowerUpScene::AdmiralBadgeLineCount)
        .Field("MaterialBadgeLineCount", &BadgePowerUpScene::MaterialBadgeLineCount)
        .Field("CostAdp", &BadgePowerUpScene::CostAdp)
        .Field("CostCrest", &BadgePowerUpScene::CostCrest)
        .Property("LevelUpFlags", [](BadgePowerUpScene& s) {
          // Hands out a copy, so a reader does not hold on to the vector that SortNormalBadge
          // refills.
          std::vector<bool> flags = s.LevelUpFlags;
          return flags;
        })
        .Method("BadgePowerUpStart", [](BadgePowerUpScene& s) { engine::Forget(s.BadgePowerUpStart()); });
    return true;
  }();
  (void)once;
}

engine::Task<bool> BadgePowerUpScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  auto data = state.Data;
  if (!data || !data->Exist("AdmiralId") || !training::IsNonZeroId(data->GetString("AdmiralId"))) co_return true;
  const std::string mode = data->GetString("Mode");
  const int64_t returned = data->GetLong("AdmiralId", 0);
  const int64_t kept = data->GetLong("SelectAdmiralId", 0);
  // Only in AdmiralSelect mode is AdmiralId the base. In any other mode the base is the kept id:
  // with 7 kept and 9 in AdmiralId, MaterialSelect gives base 7 and, further down, material 9.
  _admiral = training::FindAdmiralByText(mode == "AdmiralSelect" ? data->GetString("AdmiralId") : std::to_string(kept));
  DataBinding::Set("Admiral", _admiral);
  co_await Process(60);
  // An id no admiral has any more leaves the screen without a base.
  if (!_admiral) co_return true;
  // The list is the record's own: the published value keeps the record alive.
  DataBinding::Set("AdmiralNormalBadge", engine::reflect::ToValue(_admiral->NormalBadge(), _admiral));
  // One less than the number of badges, so an admiral without badges gives -1.
  AdmiralBadgeLineCount = static_cast<int32_t>(_admiral->NormalBadge().size()) - 1;
  for (const auto* node : {&ActiveSelectFrame, &InactiveMaterialFrame, &BaseSelectButton, &MaterialSelectButtonDark,
                           &InactiveCalcFrame})
    Show(*node, false);
  for (const auto* node : {&ActiveMaterialFrame, &AdmiralLeft, &AdmiralLeftName, &BaseChangeButton, &MaterialSelectButton,
                           &BadgeLeft})
    Show(*node, true);
  co_await Process(70);
  if (mode != "MaterialSelect") co_return true;
  // The box left without a new choice: the load ends here.
  if (returned == kept) co_return false;
  _material = training::FindAdmiralByText(data->GetString("AdmiralId"));
  DataBinding::Set("Material", _material);
  // The lists are paired before the crests are marked, and both come before the start check below.
  // When the material is not found, a fresh scene keeps a match count of 0 and the start button
  // stays dark.
  if (_material) {
    MaterialBadgeLineCount = static_cast<int32_t>(_material->NormalBadge().size()) - 1;
    SortNormalBadge();
    NecessaryCrestSetActive();
  }
  co_await Process(80);
  for (const auto* node : {&MaterialChengeButton, &AdmiralRight, &AdmiralRightName, &BadgeRight, &Quantity, &LevelUpColumn})
    Show(*node, true);
  Show(ActiveMaterialFrame, false);
  const bool start = IsBadgePowerUpStart();
  Show(PowerUpStartDarkButton, !start);
  Show(PowerUpStartButton, start);
  co_await Process(90);
  co_return true;
}

// Works in two passes so that the first _matchCount rows of both lists hold the same badges. The
// first moves shared badges to the front of the material list in the base's order; the second
// brings the base list into that order. Base ids [1, 2, 3] and material ids [3, 4, 1] become [1,
// 3, 2] and [1, 3, 4], with the first two flags true.
void BadgePowerUpScene::SortNormalBadge() {
  if (!_admiral || !_material) return;
  // A copy is reordered while the loops walk the record's own list, so the record keeps its order
  // and the iteration stays valid.
  std::vector<BadgePtr> m = _material->NormalBadge();
  _matchCount = 0;
  for (const auto& b : _admiral->NormalBadge()) {
    for (const auto& original : _material->NormalBadge()) {
      if (!b || !original || original->Id() != b->Id()) continue;
      // With ids unique in each list, badges already moved fill the first _matchCount places, so
      // this one lies at or behind the target, as MoveTo requires.
      auto at = std::find(m.begin(), m.end(), original);
      MoveTo(m, static_cast<size_t>(at - m.begin()), static_cast<size_t>(_matchCount));
      ++_matchCount;
      // A badge at the top has no row for its next level: it adds nothing.
      if (auto row = RankRow(b->Level() + 1)) {
        // The price is that of the level being reached: shared badges at levels 3 and 5 add the
        // rows for 4 and 6.
        CostAdp += row->AdmiralPoint();
        CostCrest += row->Crest();
      }
    }
  }
  std::vector<BadgePtr> a = _admiral->NormalBadge();
  // Clears all flags and never shrinks the list: 3 badges still have 8 flags, 10 badges get 10.
  LevelUpFlags.assign(std::max<size_t>(a.size(), LevelUpFlags.size()), false);
  // The second pass uses the counter again as its target position, and its final value is what
  // IsBadgePowerUpStart reads.
  _matchCount = 0;
  for (const auto& entry : m) {
    for (const auto& original : _admiral->NormalBadge()) {
      if (!entry || !original || entry->Id() != original->Id()) continue;
      if (static_cast<size_t>(_matchCount) >= LevelUpFlags.size()) LevelUpFlags.resize(_matchCount + 1, false);
      LevelUpFlags[static_cast<size_t>(_matchCount)] = true;
      auto at = std::find(a.begin(), a.end(), original);
      MoveTo(a, static_cast<size_t>(at - a.begin()), static_cast<size_t>(_matchCount));
      ++_matchCount;
    }
  }
  std::vector<int32_t> levels;
  // Each row gets its next level, paired or not, held at kBadgeTop: 9 becomes 10 and 10 stays 10.
  // LevelUpFlags tells the paired rows apart.
  for (const auto& badge : a) levels.push_back(badge->Level() < kBadgeTop ? badge->Level() + 1 : badge->Level());
  // Stored before the moves below, which leave the local lists without their contents.
  _pairedBase = a;
  _pairedMaterial = m;
  _badgeLevelUp = levels;
  // Published as values of their own: a local given as an lvalue would be published by address
  // and read after it is gone.
  DataBinding::Set("BadgeLevelUp", engine::reflect::ToValue(std::move(levels)));
  DataBinding::Set("BadgeMatchCount", engine::reflect::ToValue(_matchCount));
  DataBinding::Set("MaterialNormalBadge", engine::reflect::ToValue(std::move(m)));
  // Replaces the unsorted list that LoadView published under the same name, so both columns line
  // up row by row.
  DataBinding::Set("AdmiralNormalBadge", engine::reflect::ToValue(std::move(a)));
}

void BadgePowerUpScene::NecessaryCrestSetActive() {
  if (!_admiral) return;
  // An admiral of several factions sets several flags, and the start check then asks for the full
  // CostCrest of each. Any tag besides the two named ones counts as red.
  for (TagType tag : training::CrestFactions(*_admiral->Master())) {
    switch (tag) {
      case TagType::FactionAll: _isNecessaryGreenCrest = true; Show(GreenCrest, true); break;
      case TagType::FactionElect: _isNecessaryBlueCrest = true; Show(BlueCrest, true); break;
      default: _isNecessaryRedCrest = true; Show(RedCrest, true); break;
    }
  }
}

bool BadgePowerUpScene::IsBadgePowerUpStart() const {
  // Only crests marked as necessary are checked. The item numbers 13, 14 and 15 go with green,
  // blue and red, and holding exactly the cost is enough.
  if (_isNecessaryGreenCrest && training::HeldCount(13) < CostCrest) return false;
  if (_isNecessaryBlueCrest && training::HeldCount(14) < CostCrest) return false;
  if (_isNecessaryRedCrest && training::HeldCount(15) < CostCrest) return false;
  // Without a shared badge there is nothing to raise, so the start is refused even when the cost
  // is 0.
  return _matchCount != 0 && training::HeldCount(6) >= CostAdp;
}

engine::Task<void> BadgePowerUpScene::ChangeScene(std::string address) {
  if (auto own = OwnData()) own->Set("Mode", std::string("AdmiralSelect"));
  std::vector<int64_t> none, full;
  for (const auto& a : training::HeldAdmirals()) {
    if (!a->Master()->IsAdmiral()) continue;
    // The empty case has to come first: all_of is true for an empty list and would count an
    // admiral without badges as full. One badge below the top keeps an admiral selectable, so
    // levels 10, 10 and 9 go in neither list.
    if (a->NormalBadge().empty()) {
      none.push_back(a->Id());
    } else if (std::all_of(a->NormalBadge().begin(), a->NormalBadge().end(),
                           [](const BadgePtr& b) { return b && b->Level() == kBadgeTop; })) {
      full.push_back(a->Id());
    }
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableBadgeLvMaxIds", full);
  data->Set("DisableAdmiralIds", none);
  data->Set("NonMaterial", std::string("NonMaterial"));
  if (_admiral) {
    data->Set("DisableBaseSelectId", _admiral->Id());
    data->Set("BaseId", _admiral->Id());
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> BadgePowerUpScene::MaterialChangeScene(std::string address) {
  if (!_admiral) co_return;
  std::vector<int64_t> disabled;
  std::vector<training::UserAdmiralPtr> candidates;
  for (const auto& a : training::HeldAdmirals())
    if (a->Master()->IsAdmiral()) candidates.push_back(a);
  for (const auto& a : candidates)
    if (a->NormalBadge().empty()) disabled.push_back(a->Id());
  // The base shares its badges with itself, so the sharing test below would not exclude it.
  disabled.push_back(_admiral->Id());
  for (const auto& a : candidates)
    if (!SharesBadge(*a, *_admiral)) disabled.push_back(a->Id());
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableSupportId", training::SupportAdmiralId());
  data->Set("DisableFormationIds", training::AllDeckAdmirals());
  data->Set("DisableAdmiralLocked", true);
  data->Set("DisableFavorite", true);
  // An admiral without badges also shares none and is therefore added twice; Distinct removes the
  // repeats.
  data->Set("DisableAdmiralIds", training::Distinct(disabled));
  data->Set("NonMaterial", std::string("NonMaterial"));
  if (_material) {
    data->Set("DisableBaseSelectId", _material->Id());
    data->Set("BaseId", _material->Id());
  }
  // From here on LoadView reads AdmiralId as the material. It is written after the base check, so
  // a call without a base leaves the mode alone.
  if (auto own = OwnData()) own->Set("Mode", std::string("MaterialSelect"));
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> BadgePowerUpScene::UnloadAsync() {
  if (auto own = OwnData(); own && own->Exist("Mode")) {
    // LoadView needs this id to find the base again after a material choice; 0 stands for no base.
    own->Set("SelectAdmiralId", static_cast<int64_t>(_admiral ? _admiral->Id() : 0));
    // While a base is being chosen, AdmiralId is set to the present one, so a return without a new
    // choice shows the same base.
    if (own->GetString("Mode") == "AdmiralSelect" && _admiral) own->Set("AdmiralId", _admiral->Id());
  }
  co_await ScreenSkeleton::UnloadAsync();
}

engine::Task<void> BadgePowerUpScene::BadgePowerUpAnimatorStart() {
  co_await PlayStartAnimation();
}

engine::Task<void> BadgePowerUpScene::BadgePowerUpStart() {
  if (!_admiral || !_material) co_return;
  // Keeps the record chosen before the request, which the effect scene receives as PrevAdmiral.
  const training::UserAdmiralPtr before = _admiral;
  auto request = std::make_shared<api::types::AdmiralBadgePowerUpRequest>();
  request->SetAdmiralId(before->Id());
  request->SetMaterialId(_material->Id());
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionAdmiralBadgePowerUpAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // On failure the mode and the ids stay as they were, so the chosen pair is not lost from the
  // parameters.
  if (!result) {
    RecoverAfterFailedAction();
    co_return;
  }
  if (auto own = OwnData()) {
    own->Set("Mode", std::string("AdmiralSelect"));
    // After a material choice AdmiralId names the material. In AdmiralSelect mode it would be
    // loaded as the base, so it is set back to the base's id.
    own->Set("AdmiralId", before->Id());
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("Mode", std::string("BadgePowerUp"));
  data->Set("PrevAdmiral", before);
  data->Set("Result", result->User() && result->User()->UserApiResponse()
                          ? result->User()->UserApiResponse()->AdmiralPowerUpResponse()
                          : api::types::StrengtheProbabilityType::Unknown);
  co_await core::GameManager::NextScene("PowerUpEffect", data, core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::trainingroom::badgepowerup
