/*
 * Shows the base admiral's skill 1 with the cost of its next level, and sends the power-up
 * request. LoadView takes the base from the scene data and stores its cost, which IsSkillPowerUp
 * then checks to choose between the lit and the dark start button. Starting runs in two steps:
 * SkillPowerUpAnimatorStart plays the animation, and SkillPowerUpStart sends the request and opens
 * the effect screen. ChangeScene leaves for another address with the ids that the selection there
 * needs.
 */
#include "screens/training/skill_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"

namespace kavro::scenes::trainingroom::skill {

namespace {

using core::binding::DataBinding;
using training::Show;

constexpr int32_t kSkillLevelCap = 9;

// The four progress values stop at 40, and LoadView carries on from 50 to 90.
ScreenValues SkillValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "スキル強化";
  v.subTitle = "SKILL POWER UP";
  v.tutorialKey = "System_Tutorial_SkillPowerUp";
  v.tutorialStory = "tutorial_skill_power_up";
  v.tutorialName = "skill_power_up";
  return v;
}

}  // namespace

SkillScene::SkillScene() : ScreenSkeleton(SkillValues()) {}

// The static initialiser makes the registration run once, however often this is called. Materials
// is exposed as a copy, empty while no cost has been loaded, and the start method drops its task,
// so a caller by name does not wait for the request.
void SkillScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<SkillScene>("Kavro.Scenes.TrainingRoom.Skill.SkillScene")
        .Base<core::SceneBehaviour>()
        .Field("UseCrest", &SkillScene::UseCrest)
        .Field("ArmamentDisplay", &SkillScene::ArmamentDisplay)
        .Property("Materials", [](SkillScene& s) { return s.Materials ? *s.Materials : std::vector<ItemListPtr>(); })
        .Method("SkillPowerUpStart", [](SkillScene& s) { engine::Forget(s.SkillPowerUpStart()); });
    return true;
  }();
  (void)once;
}

// Opening the screen without a usable "AdmiralId" is a normal case: it returns true with no base,
// and the nodes keep the state they had.
engine::Task<bool> SkillScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  auto data = state.Data;
  if (!data || !data->Exist("AdmiralId") || !training::IsNonZeroId(data->GetString("AdmiralId"))) co_return true;
  _admiral = training::FindAdmiralByText(data->GetString("AdmiralId"));
  // An id no admiral has any more leaves the screen without a base.
  if (!_admiral) co_return true;
  DataBinding::Set("Admiral", _admiral);
  co_await Process(60);
  const auto master = _admiral->Master();
  if (master->IsArmament()) ArmamentDisplay = " / 兵装";
  DataBinding::Set("Skill1Data", master->Skill1Data());
  co_await Process(70);
  const auto cost = _admiral->SkillMaterial();
  UseCrest = cost.Crest;
  Materials = cost.Material;
  // UseCrest and Materials have to be stored before this call, because IsSkillPowerUp reads them
  // and not the cost itself.
  const bool start = IsSkillPowerUp();
  Show(PowerUpStartDarkButton, !start);
  Show(PowerUpStartButton, start);
  co_await Process(80);
  for (const auto* node : {&ActiveFrame, &StandbyFrameBig, &BaseSelectButton}) Show(*node, false);
  for (const auto* node : {&ActiveFrameBig, &FrameContent, &Admiral, &AdmiralName, &BaseChangeButton}) Show(*node, true);
  co_await Process(90);
  co_return true;
}

// The level is tested first: level 8 goes on to the crest and item checks, while level 9 is
// refused whatever the user holds.
bool SkillScene::IsSkillPowerUp() const {
  if (!_admiral || _admiral->Skill1Level() >= kSkillLevelCap) return false;
  if (!training::AnyCrestCovers(*_admiral->Master(), UseCrest)) return false;
  return training::ItemsCovered(Materials.get());
}

engine::Task<void> SkillScene::ChangeScene(std::string address) {
  std::vector<int64_t> capped;
  for (const auto& a : training::HeldAdmirals()) {
    const auto master = a->Master();
    if (!master->IsAdmiral()) continue;
    // An admiral is listed when it has no skill 1 (id 0), is already at level 9, or is a
    // takomiral. One at level 8 with a skill stays off the list.
    if (master->Skill1Id() == 0 || a->Skill1Level() == kSkillLevelCap || master->IsTakomiral()) capped.push_back(a->Id());
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("DisableSkillLvMaxIds", capped);
  data->Set("NonMaterial", std::string("NonMaterial"));
  // Without a base neither key is set, so the receiver has to tell a missing key from an id.
  if (_admiral) {
    data->Set("DisableBaseSelectId", _admiral->Id());
    data->Set("BaseId", _admiral->Id());
  }
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> SkillScene::SkillPowerUpAnimatorStart() {
  co_await PlayStartAnimation();
}

engine::Task<void> SkillScene::SkillPowerUpStart() {
  if (!_admiral) co_return;
  const training::UserAdmiralPtr before = _admiral;
  auto request = std::make_shared<api::types::AdmiralSkillPowerUpRequest>();
  request->SetAdmiralId(before->Id());
  // The lambda shares ownership of the request, which therefore lives as long as the call that
  // reads it.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionAdmiralSkillPowerUpAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // A failed call ends here after the recovery, so the effect screen opens only with a result.
  if (!result) {
    RecoverAfterFailedAction();
    co_return;
  }
  // The record read before the call: its skill level is the one before the power-up.
  core::Analytics::AdmiralSkill1(*before);
  auto data = std::make_shared<core::SceneData>();
  data->Set("Mode", std::string("Skill"));
  data->Set("PrevAdmiral", before);
  // Either level of the response may be absent, in which case the result is passed on as Unknown.
  data->Set("Result", result->User() && result->User()->UserApiResponse()
                          ? result->User()->UserApiResponse()->AdmiralPowerUpResponse()
                          : api::types::StrengtheProbabilityType::Unknown);
  co_await core::GameManager::NextScene("PowerUpEffect", data, core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::trainingroom::skill
