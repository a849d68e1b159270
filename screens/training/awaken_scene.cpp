/*
 * Restores the base and the material from the scene data, decides whether an awakening may start,
 * and sends the request. SelectMode tells which of the two is being chosen, SelectAwake holds the
 * kind, and SelectAdmiralId keeps the base while another scene is open. ChangeScene and
 * MaterialChangeScene write the step before they leave, UnloadAsync stores the base, and LoadView
 * reads it all on the way back. AwakenStart ends in the PowerUpEffect scene.
 */
#include "screens/training/awaken_scene.h"

#include <set>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"

namespace kavro::scenes::trainingroom::awaken {

namespace {

using core::binding::DataBinding;
using training::Show;

// The "> 4" tests and the " / 5" texts below express the same limit without this constant, so a
// new limit has to be changed there too.
constexpr int32_t kAwakenTop = 5;

ScreenValues AwakenValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "覚醒解放";
  v.subTitle = "AWAKEN";
  v.headerBeforeLastProgress = true;
  v.tutorialKey = "System_Tutorial_Awaken";
  v.tutorialStory = "tutorial_awaken";
  v.tutorialName = "awaken";
  return v;
}

// The text makes a round trip: MaterialChangeScene stores it under SelectAwake and LoadView
// compares it with the same three words. A word changed on one side only would leave _type unset
// after the return. Every kind but the two charges gives "AttackCount".
const char* KindName(api::types::AdmiralAwakenType type) {
  switch (type) {
    case api::types::AdmiralAwakenType::StartCharge: return "StartCharge";
    case api::types::AdmiralAwakenType::OverCharge: return "OverCharge";
    default: return "AttackCount";
  }
}

}  // namespace

AwakenScene::AwakenScene() : ScreenSkeleton(AwakenValues()) {}

void AwakenScene::RegisterReflection() {
  // The static initialiser runs a single time, so repeated calls do not register the class again.
  static const bool once = [] {
    engine::reflect::Register<AwakenScene>("Kavro.Scenes.TrainingRoom.Awaken.AwakenScene")
        .Base<core::SceneBehaviour>()
        .Field("IsLevelMax", &AwakenScene::IsLevelMax)
        .Field("TestCrest", &AwakenScene::TestCrest)
        .Field("TestAdp", &AwakenScene::TestAdp)
        .Property("AwakenLevel", [](AwakenScene& s) { return s.AwakenLevel(); })
        .Property("ValueAdp", [](AwakenScene& s) { return s.ValueAdp(); })
        .Property("RequestAdp", [](AwakenScene& s) { return s.RequestAdp(); })
        .Property("ValueCrest", [](AwakenScene& s) { return s.ValueCrest(); })
        .Property("RequestCrest", [](AwakenScene& s) { return s.RequestCrest(); })
        .Method("AwakenStart", [](AwakenScene& s) { engine::Forget(s.AwakenStart()); });
    return true;
  }();
  (void)once;
}

// The null test comes first because the level is read through the pointer. ValueCrest also relies
// on it: past Dashes, _admiral can be dereferenced.
bool AwakenScene::Dashes() const { return !_admiral || _admiral->SpecialBadgeLevel() == kAwakenTop; }

// A missing base counts as level 0. Level 3 gives "3 / 5", level 5 gives "MAX", and 0 or a value
// outside the range gives "0 / 5".
std::string AwakenScene::AwakenLevel() const {
  const int32_t level = _admiral ? _admiral->SpecialBadgeLevel() : 0;
  if (level >= 1 && level <= 4) return std::to_string(level) + " / 5";
  return level == kAwakenTop ? "MAX" : "0 / 5";
}

// Shows the same held count that IsAwakeStart compares with TestAdp, so text and button agree.
std::string AwakenScene::ValueAdp() const { return Dashes() ? "-----" : std::to_string(training::HeldCount(6)); }
std::string AwakenScene::RequestAdp() const { return Dashes() ? "-----" : std::to_string(TestAdp); }
std::string AwakenScene::RequestCrest() const { return Dashes() ? "-----" : std::to_string(TestCrest); }

std::string AwakenScene::ValueCrest() const {
  if (Dashes()) return "-----";
  std::string text;
  // One number for each faction of the base, in the order CrestFactions gives: holdings of 12 and
  // 3 read "12 / 3".
  for (auto tag : training::CrestFactions(*_admiral->Master()))
    text += (text.empty() ? "" : " / ") + std::to_string(training::HeldCrest(tag));
  return text.empty() ? "-----" : text;
}

engine::Task<bool> AwakenScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  auto data = state.Data;
  // With neither id present nothing has been chosen yet, and the nodes stay as the layout set
  // them.
  if (!data || (!data->Exist("AdmiralId") && !data->Exist("SelectAdmiralId"))) co_return true;
  const bool materialMode = data->GetString("SelectMode") == "MaterialSelect";
  const int64_t kept = data->GetLong("SelectAdmiralId", 0);
  // In material mode AdmiralId names the material, so the base can only be the kept one. Otherwise
  // a new choice wins over the kept base. With 7 kept and 9 in AdmiralId, material mode gives base
  // 7 and material 9, while base mode gives base 9.
  if (materialMode) {
    _admiral = training::FindAdmiral(kept);
  } else if (const int64_t chosen = data->GetLong("AdmiralId", 0); chosen != 0) {
    _admiral = training::FindAdmiral(chosen);
  } else if (kept != 0) {
    _admiral = training::FindAdmiral(kept);
  }
  DataBinding::Set("Admiral", _admiral);
  co_await Process(60);
  // An id no admiral has any more leaves the screen without a base.
  if (!_admiral) co_return true;
  for (const auto* node : {&Admiral, &AdmiralName, &BaseChangeButton, &AwakenList}) Show(*node, true);
  for (const auto* node : {&SelectFrame, &CalculateFrame, &BaseSelectButton}) Show(*node, false);
  // At level 0 the admiral has no kind to show, so the three marks are left alone.
  if (_admiral->SpecialBadgeLevel() != 0) {
    const auto kind = _admiral->SpecialBadge();
    Show(StartCharge, kind == api::types::SpecialBadge::StartCharge);
    Show(OverCharge, kind == api::types::SpecialBadge::OverCharge);
    Show(AttackCountAdd, kind == api::types::SpecialBadge::Count);
  }
  co_await Process(70);
  IsLevelMax = _admiral->SpecialBadgeLevel() > 4;
  if (!materialMode) co_return true;
  _material = data->Exist("AdmiralId") ? training::FindAdmiralByText(data->GetString("AdmiralId")) : nullptr;
  DataBinding::Set("Material", _material);
  Show(AwakenList, false);
  Show(ResetDarkButton, false);
  Show(SelectAwaken, true);
  Show(ResetButton, true);
  co_await Process(90);
  const std::string kind = data->GetString("SelectAwake");
  if (kind == "StartCharge") {
    Show(SelectStartCharge, true);
    _type = AwakenType::StartCharge;
  } else if (kind == "OverCharge") {
    Show(SelectOverCharge, true);
    _type = AwakenType::OverCharge;
  } else if (kind == "AttackCount") {
    Show(SelectAttackCountAdd, true);
    _type = AwakenType::Count;
  }
  // Needs the base and the material resolved above. Exactly one of the two buttons ends up shown.
  const bool start = IsAwakeStart();
  Show(AwakeButton, start);
  Show(AwakeDarkButton, !start);
  co_return true;
}

bool AwakenScene::IsAwakeStart() const {
  // The request names the material, so none chosen (the box left without a choice) cannot start.
  if (!_admiral || !_material) return false;
  // Holding exactly TestAdp is enough. Level 4 can still rise, level 5 cannot.
  return training::AnyCrestCovers(*_admiral->Master(), TestCrest) && training::HeldCount(6) >= TestAdp &&
         _admiral->SpecialBadgeLevel() < kAwakenTop;
}

engine::Task<void> AwakenScene::UnloadAsync() {
  // Applies only once a choice has been opened and SelectMode exists. AdmiralId is removed so that
  // an old choice is not read as a new one at the next load; the base still comes back through
  // SelectAdmiralId.
  if (auto own = OwnData(); own && own->Exist("SelectMode")) {
    if (_admiral) own->Set("SelectAdmiralId", _admiral->Id());
    own->Remove("AdmiralId");
  }
  co_await ScreenSkeleton::UnloadAsync();
}

engine::Task<void> AwakenScene::ChangeScene(std::string address) {
  // The ids that some master row names as its armament form. Without master data the set is empty,
  // and every held admiral lands in the disabled list.
  std::set<int32_t> forms;
  if (auto master = api::DataManager::Master(); master && master->Admirals())
    for (const auto& row : master->Admirals()->Items())
      if (row) forms.insert(row->ArmamentAdmiralId());
  std::vector<int64_t> awakened, others;
  for (const auto& a : training::HeldAdmirals()) {
    // Admirals that are no armament form go to one list, fully awakened forms to the other. A form
    // at level 0 to 4 is in neither and stays selectable.
    if (!forms.count(a->AdmiralId())) {
      others.push_back(a->Id());
    } else if (a->SpecialBadgeLevel() > 4) {
      awakened.push_back(a->Id());
    }
  }
  if (auto own = OwnData()) own->Set("SelectMode", std::string("AdmiralSelect"));
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableAwakenIds", awakened);
  data->Set("DisableAdmiralIds", others);
  data->Set("NonMaterial", std::string("NonMaterial"));
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> AwakenScene::StartChargeMaterialChangeScene(std::string address) {
  return MaterialChangeScene(std::move(address), AwakenType::StartCharge);
}
engine::Task<void> AwakenScene::OverChargeMaterialChangeScene(std::string address) {
  return MaterialChangeScene(std::move(address), AwakenType::OverCharge);
}
engine::Task<void> AwakenScene::AttackCountMaterialChangeScene(std::string address) {
  return MaterialChangeScene(std::move(address), AwakenType::Count);
}

engine::Task<void> AwakenScene::MaterialChangeScene(std::string address, AwakenType type) {
  // The lock lives in the coroutine until it ends, so it also covers the wait for the next scene.
  auto lock = TakeAction();
  if (!lock || !_admiral) co_return;
  const bool lockedById = type != AwakenType::Count;
  std::vector<int64_t> disabled;
  // Leaves only other copies of the base. For a base with Id 7 and AdmiralId 100, a copy with Id 8
  // and AdmiralId 100 stays open, while Id 7 itself and anything with another AdmiralId are
  // disabled. Locked copies are listed here for the two charge kinds; for Count the
  // DisableAdmiralLocked flag is passed instead.
  for (const auto& a : training::HeldAdmirals())
    if (a->AdmiralId() != _admiral->AdmiralId() || a->Id() == _admiral->Id() || (lockedById && a->Locked()))
      disabled.push_back(a->Id());
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableAdmiralIds", training::Distinct(disabled));
  data->Set("DisableSupportId", training::SupportAdmiralId());
  data->Set("DisableFormationIds", training::ActiveDeckAdmirals());
  data->Set("FilterId", _admiral->AdmiralId());
  if (!lockedById) data->Set("DisableAdmiralLocked", true);
  if (auto own = OwnData()) {
    own->Set("SelectMode", std::string("MaterialSelect"));
    own->Set("SelectAwake", std::string(KindName(type)));
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> AwakenScene::AwakenAnimatorStart() {
  auto lock = TakeAction();
  if (!lock) co_return;
  co_await PlayStartAnimation();
}

engine::Task<void> AwakenScene::AwakenStart() {
  auto lock = TakeRequest();
  if (!lock || !_admiral || !_material) co_return;
  const training::UserAdmiralPtr before = _admiral;
  auto request = std::make_shared<api::types::AdmiralAwakenRequest>();
  request->SetType(_type);
  request->SetAdmiralId(before->Id());
  request->MaterialId().push_back(_material->Id());
  // The lambda holds its own reference to the request, which keeps it alive for as long as the
  // call needs it.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionAdmiralAwakenAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // A failed call returns before the screen's parameters change, so the step under way is kept.
  if (!result) {
    RecoverAfterFailedAction();
    co_return;
  }
  if (auto own = OwnData()) {
    // The awakening is done: without the kind and with the mode back at AdmiralSelect, the next
    // load shows the base and no material.
    own->Remove("SelectAwake");
    own->Set("SelectMode", std::string("AdmiralSelect"));
    own->Set("AdmiralId", before->Id());
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("Mode", std::string("Awaken"));
  data->Set("PrevAdmiral", before);
  // Either part of the answer may be null; the result is then Unknown.
  data->Set("Result", result->User() && result->User()->UserApiResponse()
                          ? result->User()->UserApiResponse()->AdmiralPowerUpResponse()
                          : api::types::StrengtheProbabilityType::Unknown);
  co_await core::GameManager::NextScene("PowerUpEffect", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> AwakenScene::Reset() {
  auto lock = TakeAction();
  if (!lock) co_return;
  // Drops the kind and the material step but keeps the base, so the reload takes LoadView's base
  // path and shows the list of kinds again.
  if (auto own = OwnData()) {
    own->Remove("SelectAwake");
    own->Set("SelectMode", std::string("AdmiralSelect"));
    if (_admiral) own->Set("AdmiralId", _admiral->Id());
  }
  co_await core::GameManager::ReloadScene(nullptr);
}

}  // namespace kavro::scenes::trainingroom::awaken
