/*
 * Runs the room from entry to exit. Build must have filled the layout fields first: loading starts
 * the music and hands the advisor window its lines, using the clips and window stored there.
 * Changes to other screens go through Move, which lets one pass at a time. The music reference in
 * _bgm is shared by loading, the opening replay and the release, so each of them has to leave it
 * either held or null.
 */
#include "screens/home/admiral_room/admiral_room_scene.h"

#include "screens/home/admiral_room/admiral_room_common.h"
#include "api/data_manager.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/platform/device.h"
#include "engine/reflect/registry.h"
#include "engine/task/cancellation.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "kavro/types/user.msg.h"
#include "shell/screen_skeleton.h"
#include "shell/game_scene.h"
#include "shell/login_information.h"
#include "shell/menu.h"
#include "shell/support_page.h"

namespace kavro::scenes::admiral_room::admiral_room {

namespace {

using kavro::addressable::AddressablesUtil;


}  // namespace

// Called at each build of the screen; the static's initialiser runs once, so the class is
// registered a single time.
void AdmiralRoomScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<AdmiralRoomScene>("Kavro.Scenes.AdmiralRoom.AdmiralRoom.AdmiralRoomScene")
        .Base<core::SceneBehaviour>()
        .Method("OpenGlossary", &AdmiralRoomScene::OpenGlossary)
        .Method("OpenInformation", &AdmiralRoomScene::OpenInformation)
        .Method("OpenSupportPage", &AdmiralRoomScene::OpenSupportPage);
    return true;
  }();
  (void)once;
}

std::vector<AdmiralRoomScene::WindowMessage> AdmiralRoomScene::CreateAdmiralVoice() const {
  // A missing clip gives a line without a voice: with two clips in the list, the third line gets
  // null.
  auto clip = [this](size_t i) { return i < VoiceClip.size() ? VoiceClip[i] : nullptr; };
  return {
      {"マスターの情報や各種設定の閲覧、\n修正をするならここ……だよ。", clip(0), "farfB08Z+farfH07Za"},
      {"この子、勝手に私の所に来たみたい。\nzazが探してるかも……\n後で帰してくる。", clip(1), "farfB08Z+farfH03Za"},
      {"ここのお掃除は私の仕事。\nでも、マスターはいつも綺麗に使ってくれるから……\nあまりやることがない。", clip(2),
       "farfB08Z+farfH07Za"},
  };
}

engine::Task<void> AdmiralRoomScene::InitializeAsync() {
  co_await SceneBehaviour::InitializeAsync();
  try {
    co_await SyncWithProgress(*this, 10, 40, 60);
    co_await Process(80);
    ScreenSkeleton::SetHeader("総提督室", "ADMIRAL ROOM", 15);
    co_await game::Menu::SetEnableOnShell(true, false, false);
  } catch (const NullReference& e) {
    // A missing object is logged and not passed on, so the remaining steps of the block are
    // skipped but the progress below still reaches 100.
    core::Debug::LogError(e.what());
  }
  co_await Process(100);
}

engine::Task<void> AdmiralRoomScene::PlayMusic() {
  // The room keeps one counted reference of its music until it is torn down.
  if (_bgm) AddressablesUtil::ReleaseAsset(_bgm);
  // The old reference is given back before this one is taken, so repeated calls still leave one to
  // release.
  _bgm = co_await SceneBehaviour::LoadBgmAudioClip(kMusic, true);
  core::SoundManager::PlayBGM(_bgm, 0, true, 0, -1, 1, 1);
}

engine::Task<void> AdmiralRoomScene::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  co_await PlayMusic();
  if (auto* window = MessageWindow.Get()) {
    window->Messages = CreateAdmiralVoice();
    const auto& ids = api::types::user::Voice::AdmiralIdsOfAdmiralRoomScene;
    window->AdmiralIdsOfSceneVoice = std::vector<int64_t>(std::begin(ids), std::end(ids));
  }
}

engine::Task<bool> AdmiralRoomScene::PrepareChangeScene(core::ChangeSceneType type, std::string address) {
  const bool answer = co_await SceneBehaviour::PrepareChangeScene(type, std::move(address));
  // Saves whichever answer the base gives, and before that answer is returned.
  if (auto* settings = core::UserSettingsManager::Instance) settings->SaveAllSettings();
  co_return answer;
}

engine::Task<void> AdmiralRoomScene::ReleaseAsync() {
  if (_bgm) {
    AddressablesUtil::ReleaseAsset(_bgm);
    // Cleared so that a second release, or a later PlayMusic, does not give the same reference
    // back twice.
    _bgm.reset();
  }
  co_await SceneBehaviour::ReleaseAsync();
}

void AdmiralRoomScene::OnDestroy() {
  // OnDestroy cannot wait, so the unlock is started and left to finish by itself.
  engine::Forget(api::types::user::AdmiralVoiceUnlockManager::TryUnlockReservedVoicesAsync());
}

engine::Task<void> AdmiralRoomScene::Move(std::string target, std::shared_ptr<core::SceneData> data) {
  // The pass is held until the coroutine ends, so a second tap during the animation or the scene
  // change returns at once without a second move.
  auto pass = _gate.Take();
  if (!pass) co_return;
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  if (auto* animator = Animator.Get()) {
    animator->SetTrigger("Touch");
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Move", 0);
  }
  co_await core::GameManager::NextScene(target, data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> AdmiralRoomScene::ChangeScene(std::string address) { co_await Move(std::move(address), nullptr); }

engine::Task<void> AdmiralRoomScene::ChangeSupportUnitScene() {
  auto profile = OwnProfile();
  auto data = std::make_shared<core::SceneData>();
  data->Set("AdmiralId", static_cast<int64_t>(profile ? profile->AdmiralId() : 0));
  data->Set("BattlearkId", static_cast<int64_t>(profile ? profile->BattlearkId() : 0));
  data->Set("SelectMode", std::string("3"));
  co_await Move("Friend", data);
}

engine::Task<void> AdmiralRoomScene::ChangeFavoriteAdmiral() {
  auto profile = OwnProfile();
  auto data = std::make_shared<core::SceneData>();
  data->Set("Count", static_cast<int32_t>(1));
  data->Set("SceneName", std::string("お気に入り設定"));
  data->Set("FavoriteAdmiral", std::string("FavoriteAdmiral"));
  data->Set("NonMaterial", std::string("NonMaterial"));
  // The block runs for a missing profile too. A favourite of 12 with no special favourite set
  // sends AheadIds {12}; no profile sends {0}.
  if (!profile || !profile->IsSpecialFavoriteAdmiralSet()) {
    data->Set("DisableFavorite", true);
    data->Set("AheadIds", std::vector<int64_t>{profile ? profile->FavoriteAdmiralId() : 0});
  }
  co_await Move("AdmiralBox", data);
}

std::string AdmiralRoomScene::GlossaryUrl() {
  // Works on a copy, from which all trailing slashes are cut so that exactly one comes before
  // glossary. The empty check keeps back() from being called on an empty string.
  std::string site = api::DataManager::Config().officialSite;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + "/glossary/";
}

void AdmiralRoomScene::OpenGlossary() { engine::platform::OpenUrl(GlossaryUrl()); }

void AdmiralRoomScene::OpenInformation() {
  auto* shell = game::GameScene::Instance;
  auto* information = shell ? shell->LoginInformation.Get() : nullptr;
  if (!information) {
    core::Debug::LogWarning("LoginInformation is null");
    return;
  }
  information->Open();
}

void AdmiralRoomScene::OpenSupportPage() { OpenSupportWebPage(); }

void AdmiralRoomScene::OpenSupportWebPage() { SupportPage::Open(); }

engine::Task<void> AdmiralRoomScene::PlayOpening(VideoImage* videoImage) {
  if (!videoImage) co_return;
  // The image can be destroyed during a wait, which a raw pointer would not show; the Ref is
  // tested again after Prepare and after Play.
  engine::Ref<VideoImage> video = videoImage;
  core::SoundManager::StopBGM(0);
  core::SoundManager::StopVoices();
  co_await video->Prepare();
  if (!video) co_return;
  co_await video->Play(nullptr, true);
  if (Block) Block->SetActive(true);
  if (video) {
    try {
      co_await video->WaitFinish();
    } catch (const engine::OperationCanceledException&) {
      // A stopped video ends the replay like its end.
    }
  }
  // The music may have been unloaded while it was stopped.
  if (engine::media::IsGone(_bgm.get())) {
    // Clearing first makes PlayMusic skip its release step and just load the clip again.
    _bgm.reset();
    co_await PlayMusic();
  } else {
    core::SoundManager::PlayBGM(_bgm, 0, true, 0, -1, 1, 1);
  }
  // Comes after the music in both cases, so taps stay blocked during a reload too.
  if (Block) Block->SetActive(false);
}

}  // namespace kavro::scenes::admiral_room::admiral_room
