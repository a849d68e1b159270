/*
 * Runs the armament evolution screen for one admiral. LoadView finds the admiral named in the
 * scene data, and CheckArmament decides whether the start button or its dark twin shows. Starting
 * sends the request and moves on to the effect screen with the old record. The chosen admiral is
 * the state these methods share; while it is null the screen has no base, the check fails and a
 * start does nothing.
 */
#include "screens/training/armament_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"

namespace kavro::scenes::trainingroom::armament {

namespace {

using core::binding::DataBinding;
using training::Show;

ScreenValues ArmamentValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "兵装進化";
  v.subTitle = "ARMAMENT";
  v.tutorialKey = "System_Tutorial_Armament";
  v.tutorialStory = "tutorial_armament";
  v.tutorialName = "armament";
  return v;
}

// The ceiling is looked up from the rarity of the master record.
bool AtCeiling(const training::UserAdmiral& a) {
  return a.Level() == training::UserAdmiral::GetUpperLimitLevel(a.Master()->Rarity());
}

}  // namespace

ArmamentScene::ArmamentScene() : ScreenSkeleton(ArmamentValues()) {}

void ArmamentScene::RegisterReflection() {
  static const bool once = [] {
    // The strings are the names by which the fields are found at run time, so they have to stay as
    // they are when a member is renamed.
    engine::reflect::Register<ArmamentScene>("Kavro.Scenes.TrainingRoom.Armament.ArmamentScene")
        .Base<core::SceneBehaviour>()
        .Field("ItemName", &ArmamentScene::ItemName)
        .Field("TestAdp", &ArmamentScene::TestAdp)
        .Field("TestAkp", &ArmamentScene::TestAkp)
        .Field("TestCrest", &ArmamentScene::TestCrest)
        .Field("IsCostNecessary", &ArmamentScene::IsCostNecessary);
    return true;
  }();
  (void)once;
}

engine::Task<bool> ArmamentScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  auto data = state.Data;
  // A missing or zero id is a normal visit without a base. The result is still true, so the screen
  // opens, and the node changes further down are skipped.
  if (!data || !data->Exist("AdmiralId") || !training::IsNonZeroId(data->GetString("AdmiralId"))) co_return true;
  _admiral = training::FindAdmiralByText(data->GetString("AdmiralId"));
  // An id no admiral has any more leaves the screen without a base.
  if (!_admiral) co_return true;
  co_await Process(60);
  DataBinding::Set("Admiral", _admiral);
  co_await Process(70);
  const auto& items = _admiral->Master()->ArmamentItem();
  if (!items.empty() && items.front()) {
    IsCostNecessary = true;
    auto master = api::DataManager::Master();
    auto table = master ? master->Items() : nullptr;
    // Only the first item counts. If the master data has a row for it, its name is taken over and
    // the flag goes back to false; without a row the flag stays true and ItemName keeps its value.
    if (auto row = table ? (*table)[items.front()->ItemId()] : nullptr) {
      IsCostNecessary = false;
      ItemName = row->Name();
    }
  }
  co_await Process(80);
  // The check is made once and its result used both ways, so exactly one of the two buttons shows.
  const bool start = CheckArmament();
  Show(ArmamentStartDarkButton, !start);
  Show(ArmamentStartButton, start);
  co_await Process(90);
  // These nodes belong to the state without a base and the next list to the state with one. A node
  // added to the screen for either state has to be entered in the matching list.
  for (const auto* node : {&ActiveSelectFrame, &StandbyMaterialFrame, &StandbyCalculateFrame, &BaseSelectButton,
                           &CoationTextDark})
    Show(*node, false);
  for (const auto* node : {&ActiveMaterialFrame, &MaterialFrameitem, &Admiral, &AdmiralName, &BaseChangeButton,
                           &CoationText})
    Show(*node, true);
  co_return true;
}

bool ArmamentScene::CheckArmament() const {
  // Has to come first, since everything below reads through the admiral.
  if (!_admiral) return false;
  const auto master = _admiral->Master();
  if (!training::AnyCrestCovers(*master, TestCrest)) return false;
  const auto& items = master->ArmamentItem();
  // An admiral whose master lists no item passes this step. With a count of 3 and 2 held the check
  // fails; with 3 held it goes on.
  if (!items.empty() && items.front() && training::HeldCount(items.front()->ItemId()) < items.front()->Count())
    return false;
  // The level must be at its ceiling, and the held counts of items 6 and 4 must reach the two
  // costs; a count equal to the cost is enough.
  return AtCeiling(*_admiral) && training::HeldCount(6) >= TestAdp && training::HeldCount(4) >= TestAkp;
}

engine::Task<void> ArmamentScene::ChangeScene(std::string address) {
  std::vector<int64_t> belowCeiling, noForm;
  for (const auto& a : training::HeldAdmirals()) {
    const auto master = a->Master();
    if (!master->IsAdmiral()) continue;
    // An admiral without an armament form goes into the first list only, even if it is below its
    // ceiling. One that has a form and stands at its ceiling is in neither list and so stays open
    // to choice.
    if (master->ArmamentAdmiralId() == 0) {
      noForm.push_back(a->Id());
    } else if (!AtCeiling(*a)) {
      belowCeiling.push_back(a->Id());
    }
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableArmamentIds", noForm);
  data->Set("DisableAdmiralIds", training::Distinct(belowCeiling));
  data->Set("DisableFormationIds", training::ActiveDeckAdmirals());
  data->Set("DisableSupportId", training::SupportAdmiralId());
  data->Set("NonMaterial", std::string("NonMaterial"));
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> ArmamentScene::ArmamentEvolutionStart() {
  if (!_admiral) co_return;
  // Keeps the old record alive over the call, because the effect screen is given it as the state
  // before the evolution.
  const training::UserAdmiralPtr before = _admiral;
  auto request = std::make_shared<api::types::AdmiralArmamentEvolutionRequest>();
  request->SetAdmiralId(before->Id());
  // The lambda shares ownership of the request, so the request lives as long as the batch function
  // does.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionAdmiralArmamentEvolutionAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // Without a result the method ends here, with the admiral still chosen and the screen's data
  // untouched.
  if (!result) co_return;
  // Dropped only after success: on a return to this screen LoadView then finds no id and opens
  // without a base.
  if (auto own = OwnData()) own->Remove("AdmiralId");
  auto data = std::make_shared<core::SceneData>();
  data->Set("Mode", std::string("Evolution"));
  data->Set("PrevAdmiral", before);
  // Each step of the answer may be null, in which case the effect gets Unknown.
  data->Set("Result", result->User() && result->User()->UserApiResponse()
                          ? result->User()->UserApiResponse()->AdmiralPowerUpResponse()
                          : api::types::StrengtheProbabilityType::Unknown);
  co_await core::GameManager::NextScene("PowerUpEffect", data, core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::trainingroom::armament
