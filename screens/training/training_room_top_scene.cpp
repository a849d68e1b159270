/*
 * Runs the hub of the training room. Loading gives the advisor window its three messages; after
 * that each button leads to another screen or to a notice. Both ways out go through Depart first,
 * so the loading display and the "Move" animation come before the change of scene.
 */
#include "screens/training/training_room_top_scene.h"

#include "api/data_manager.h"
#include "engine/reflect/registry.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/mono_behaviour_extensions.h"
#include "kavro/types/user.msg.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::top {

namespace {

ScreenValues HubValues() {
  ScreenValues v;
  v.progress = {20, 50, 80, 100};
  v.publishScene = false;
  v.title = "訓練所";
  v.subTitle = "TRAINING ROOM";
  v.menu = 15;
  v.tutorialKey = "System_Tutorial_TrainingRoomTop";
  v.tutorialStory = "tutorial_training_room_top";
  v.tutorialName = "training_room_top";
  return v;
}

}  // namespace

TrainingRoomTopScene::TrainingRoomTopScene() : ScreenSkeleton(HubValues()) {}

// Only the notice is registered by name; the layout wires the scene changes through member
// pointers.
void TrainingRoomTopScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<TrainingRoomTopScene>("Kavro.Scenes.TrainingRoom.Top.TrainingRoomTopScene")
        .Base<core::SceneBehaviour>()
        .Method("ComingSoonDialogOpen", &TrainingRoomTopScene::ComingSoonDialogOpen);
    return true;
  }();
  (void)once;
}

std::vector<TrainingRoomTopScene::WindowMessage> TrainingRoomTopScene::CreateAdmiralVoice() const {
  // A missing clip gives null instead of reading past the end: with two clips, the third message
  // keeps its text and has no voice.
  auto clip = [this](size_t i) { return i < VoiceClip.size() ? VoiceClip[i] : nullptr; };
  return {
      {"今日も精が出るな。\nその調子なら、必ず継承戦を戦い抜けるはずだと、\n信じている。", clip(0), "cai2B02Z+cai2H02Za"},
      {"こうして訓練で積み重ねたことは\n必ず実戦でも役立つ。\nいつかまた共に戦うためにも研鑽を積んでくれ。", clip(1),
       "cai2B02Z+cai2H06Za"},
      {"バッジやスキルを強化すれば戦略の幅が広がる。\nそれを活かせるかどうかは総提督次第だが、\nお前なら大丈夫そうだな。",
       clip(2), "cai2B02Z+cai2H02Za"},
  };
}

engine::Task<bool> TrainingRoomTopScene::LoadView(core::SceneState& state) {
  (void)state;
  Require(MessageWindow.Get(), "MessageWindow").Messages = CreateAdmiralVoice();
  co_return true;
}

// The trigger and the state name must match those DepartureAnimator was given, "Touch" and "Move".
// Without an animator there is nothing to wait for and the scene change follows at once.
engine::Task<void> TrainingRoomTopScene::Depart() {
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  if (auto* animator = Animator.Get()) {
    animator->SetTrigger("Touch");
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Move", 0);
  }
}

engine::Task<void> TrainingRoomTopScene::ChangeScene(std::string address) {
  co_await Depart();
  co_await core::GameManager::NextScene(address, nullptr, core::GameManager::LoadingType::Fast);
}

// Unlike ChangeScene, this passes scene data: the count of 100 and the admirals to disable, namely
// the profile's own, those in any deck, the locked and the favourites.
engine::Task<void> TrainingRoomTopScene::ChangeDismissScene() {
  co_await Depart();
  auto data = std::make_shared<core::SceneData>();
  auto user = api::DataManager::User();
  data->Set("Count", 100);
  // The id is 0 when there is no user or no profile, and the cast stores it as a 64-bit value in
  // either case.
  data->Set("DisableSupportId", static_cast<int64_t>(user && user->Profile() ? user->Profile()->AdmiralId() : 0));
  data->Set("DisableFormationIds", training::AllDeckAdmirals());
  data->Set("DisableAdmiralLocked", true);
  data->Set("DisableFavorite", true);
  co_await core::GameManager::NextScene("scene://Dismiss", data, core::GameManager::LoadingType::Fast);
}

void TrainingRoomTopScene::ComingSoonDialogOpen() { MessageBox("後日公開予定です"); }

}  // namespace kavro::scenes::trainingroom::top
