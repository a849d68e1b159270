/*
 * Runs the shipyard hub, from its first-visit story and advisor lines to the way out into the
 * other screens. The route methods hand a trigger, an address and sometimes a data builder to
 * Route, which plays the departure and then opens the screen. An action lock guards both Route and
 * ChangeScene, so one departure runs at a time and calls made meanwhile do nothing.
 */
#include "screens/shipyard/shipyard_scene.h"

#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::shipyard::shipyard {

namespace {

constexpr const char* kTutorialKey = "System_Tutorial_Shipyard";
// The first sound plays on Start and the other three during a departure. The addresses are
// repeated there as literals, so a changed sound has to be changed in both places to be preloaded.
const char* const kPreloads[] = {"SE/main_SE035.wav", "SE/main_SE036.wav", "SE/main_SE037.wav",
                                 "SE/main_SE038.wav"};

ScreenValues HubValues() {
  ScreenValues v;
  v.progress = {20, 50, 80, 100};
  v.publishScene = false;
  v.title = "造船所";
  v.subTitle = "SHIPYARD";
  v.menu = 15;
  // The first-visit story runs before the preloads, inside LoadView.
  return v;
}

// The text is stored as a std::string, not as a pointer, and the receiving screen reads it as a
// string under "BuildType".
std::shared_ptr<core::SceneData> BuildType(const char* type) {
  auto data = std::make_shared<core::SceneData>();
  data->Set("BuildType", std::string(type));
  return data;
}

}  // namespace

ShipyardScene::ShipyardScene() : ScreenSkeleton(HubValues()) {}

void ShipyardScene::RegisterReflection() {
  // A static local is initialised once, so the class is registered a single time however often the
  // scene is built.
  static const bool once = [] {
    engine::reflect::Register<ShipyardScene>("Kavro.Scenes.Shipyard.Shipyard.ShipyardScene")
        .Base<core::SceneBehaviour>()
        .Method("ComingSoonDialogOpen", &ShipyardScene::ComingSoonDialogOpen);
    return true;
  }();
  (void)once;
}

std::vector<ShipyardScene::WindowMessage> ShipyardScene::CreateAdmiralVoice() const {
  auto clip = [this](size_t i) { return i < VoiceClip.size() ? VoiceClip[i] : nullptr; };
  return {
      {"造船所へようこそ！　強化にする？　造船にする？\nそれとも、設・計・図？\n……って、スルーは一番辛いよ！？", clip(0),
       "moniA02Z+moniH02Za"},
      {"やっほー♪　今日もガンガン造船しようよ！\n造船♪　造船♪　楽しく造船♪", clip(1), "moniA02Z+moniH23Za"},
      {"zazちゃんの１日は、整備に始まり、整備に終わる！\nみんながガンガン乗り回してもあたしが直すから\n安心してね♪",
       clip(2), "moniA02Z+moniH16Za"},
      {"あれ〜？　あの子ったら、どこ行ったんだろ？\nまたdodのとこかなー？", clip(3), "moniA02Z+moniH10Za"},
      {"好きなバトルアーク？\n難しい質問だね……うーん……決められない！\n強いて言うなら、全部！", clip(4),
       "moniA02Z+moniH12Za"},
      {"機械とバトルアークに囲まれてると、\nどんどんやる気が出てくるな〜♪\nさ、張り切って作業作業！", clip(5),
       "moniA02Z+moniH03Za"},
  };
}

engine::Task<bool> ShipyardScene::LoadView(core::SceneState& state) {
  (void)state;
  co_await FirstVisitStory(kTutorialKey, "tutorial_shipyard", "shipyard");
  std::vector<engine::Task<engine::media::AudioClipPtr>> loads;
  // The tasks are collected first and awaited afterwards; loading goes on when all four are done.
  for (const char* address : kPreloads) loads.push_back(core::SoundManager::PreloadSE(address));
  for (auto& load : loads) co_await load;
  auto& window = Require(MessageWindow.Get(), "MessageWindow");
  window.Messages = CreateAdmiralVoice();
  const auto& ids = api::types::user::Voice::AdmiralIdsOfShipyardScene;
  // The window gets a vector of its own, copied from the fixed table of ids.
  window.AdmiralIdsOfSceneVoice = std::vector<int64_t>(std::begin(ids), std::end(ids));
  co_return true;
}

// Start cannot await, so the sound is left to run on its own.
void ShipyardScene::Start() { engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE035.wav", -1, 1)); }

void ShipyardScene::OnDestroy() {
  // Leaving the hub by any way ends here. The unlock runs detached, since a destroyed scene cannot
  // wait for it.
  engine::Forget(api::types::user::AdmiralVoiceUnlockManager::TryUnlockReservedVoicesAsync());
}

void ShipyardScene::ToTop(ButtonType type) {
  engine::Ref<engine::Node>* tab = nullptr;
  switch (type) {
    case ButtonType::PlanShip: tab = &PlanShipTab; break;
    case ButtonType::BuildUp: tab = &BuildUpTab; break;
    case ButtonType::Dismantle: tab = &DismantleTab; break;
  }
  // The last sibling of three has index 2, and the other two keep their order. An unset ref is
  // skipped.
  if (tab && *tab) (*tab)->SetAsLastSibling();
}

// The parameters are taken by value because the coroutine goes on after the caller's temporaries
// are gone.
engine::Task<void> ShipyardScene::Route(std::string trigger, std::string address,
                                        std::function<std::shared_ptr<core::SceneData>()> data) {
  // The lock lives in the coroutine until the next scene call has finished. A second tap gets an
  // empty lock and returns before any sound or animation.
  auto lock = TakeAction();
  if (!lock) co_return;
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  auto* animator = Animator();
  if (animator) animator->SetTrigger(trigger);
  co_await core::SoundManager::PlaySystemSE("SE/main_SE036.wav", 1, 1);
  co_await engine::Delay(500);
  co_await core::SoundManager::PlaySystemSE("SE/main_SE037.wav", 1, 1);
  co_await core::SoundManager::PlaySystemSE("SE/main_SE038.wav", -1, 1);
  // The trigger was set before the sounds and the 500 ms pause, so "Move" is normally under way by
  // now and this waits for what is left of it.
  if (animator) co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Move", 0);
  std::shared_ptr<core::SceneData> sceneData;
  // Without a builder the next screen receives null data. Building this late means the records are
  // read as they stand when the screen opens.
  if (data) sceneData = data();
  co_await core::GameManager::NextScene(address, sceneData, core::GameManager::LoadingType::Fast);
}

engine::Task<void> ShipyardScene::ChangeBuildingScene() {
  return Route("Touch_03", "scene://ShipBuilding", [] { return BuildType("Pickup"); });
}

// Opens the same screen as the ship building route; only the BuildType tells the two apart.
engine::Task<void> ShipyardScene::ChangeDesignBuildingScene() {
  return Route("Touch_06", "scene://ShipBuilding", [] { return BuildType("Design"); });
}

engine::Task<void> ShipyardScene::ChangeProgressScene() {
  return Route("Touch_04", "scene://Progress", [] { return BuildType("Design"); });
}

engine::Task<void> ShipyardScene::ChangeBuildUpScene() { return Route("Touch_01", "scene://BuildUp", nullptr); }

engine::Task<void> ShipyardScene::ChangeEvolutionScene() { return Route("Touch_05", "scene://ShipEvolution", nullptr); }

engine::Task<void> ShipyardScene::ChangeDismantleScene() {
  return Route("Touch_02", "scene://Dismantle", [] {
    auto data = std::make_shared<core::SceneData>();
    data->Set("Count", 100);
    // The list holds one id per deck slot, six to a deck, with duplicates and with 0 or -1 for
    // slots without a battleark. Whoever reads it must not take its size for a number of
    // battlearks.
    data->Set("DisableFormationIds", training::AllDeckBattlearks());
    data->Set("DisableSupportId", training::SupportBattlearkId());
    data->Set("DisableBattlearkLocked", true);
    return data;
  });
}

void ShipyardScene::ComingSoonDialogOpen() { MessageBox("後日公開予定です"); }

engine::Task<void> ShipyardScene::ChangeScene(std::string address) {
  auto lock = TakeAction();
  if (!lock) co_return;
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  co_await core::GameManager::NextScene(address, nullptr, core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::shipyard::shipyard
