/*
 * Runs the voice gallery: choosing an admiral loads the clips of its lines, publishes them to the
 * bound list and switches the animator to the line panel, where one line plays at a time. The
 * scene keeps one reference to each loaded clip until the next admiral is chosen or the screen is
 * released, and each playback takes one of its own for the channel. The rows find the scene
 * through their parents and call into it, while the back button first closes the line panel and
 * only then leaves the screen.
 */
#include "screens/home/admiral_room/admiral_voice_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "data/user/unlock.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/admiral_voice_clip.h"
#include "framework/debug.h"
#include "framework/message_box.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "shell/screen_skeleton.h"
#include "shell/menu.h"

namespace kavro::scenes::admiral_room::admiral_voice {

namespace {

using core::binding::DataBinding;
using kavro::addressable::AddressablesUtil;

// Progress 10, 20 and 30 around the syncs and 40 once published, then the header; the music M03.
ScreenValues VoiceValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "アドミラルボイス";
  v.subTitle = "ADMIRAL VOICE";
  return v;
}

}  // namespace

AdmiralVoiceScene::AdmiralVoiceScene() : ScreenSkeleton(VoiceValues()) {}

void AdmiralVoiceScene::RegisterReflection() {
  // A function's static is initialised once, so repeated builds of the screen don't register the
  // type again.
  static const bool once = [] {
    engine::reflect::Register<AdmiralVoiceScene>("Kavro.Scenes.AdmiralRoom.AdmiralVoice.AdmiralVoiceScene")
        .Base<core::SceneBehaviour>()
        .Field("SelectAdmiral", &AdmiralVoiceScene::SelectAdmiral)
        .Field("SelectedAdmiralVoice", &AdmiralVoiceScene::SelectedAdmiralVoice)
        .Method("AllListChange", &AdmiralVoiceScene::AllListChange)
        .Method("FactionAllListChange", &AdmiralVoiceScene::FactionAllListChange)
        .Method("FactionElectListChange", &AdmiralVoiceScene::FactionElectListChange)
        .Method("FactionEndListChange", &AdmiralVoiceScene::FactionEndListChange)
        .Method("Release", &AdmiralVoiceScene::Release);
    return true;
  }();
  (void)once;
}

engine::Task<void> AdmiralVoiceScene::ReleaseAsync() {
  // The clips go before the base class takes its own part down, while the scene is still whole.
  ReleaseClips();
  co_await ScreenSkeleton::ReleaseAsync();
}

// Returning false cancels the scene change. With the lines open, the first Back only calls
// Release, which clears _isSelect, so the second one gets through.
engine::Task<bool> AdmiralVoiceScene::PrepareChangeScene(core::ChangeSceneType type, std::string address) {
  (void)address;
  // The back button leaves the voice list first.
  if (type == core::ChangeSceneType::Back && _isSelect) {
    Release();
    co_return false;
  }
  co_return true;
}

void AdmiralVoiceScene::ReleaseClips() {
  // One release for each load: a clip that two lines share was loaded and stored twice and is
  // released twice. Clearing the list makes a second call do nothing.
  for (const auto& clip : _heldClips) AddressablesUtil::ReleaseAsset(clip);
  _heldClips.clear();
}

engine::Task<void> AdmiralVoiceScene::ChangeAdmiral(std::shared_ptr<api::types::master::Admiral> admiral) {
  // May become null when the entry has no admiral; Select then goes on with an empty voice
  // address.
  SelectAdmiral = std::move(admiral);
  DataBinding::Notify("Scene.SelectAdmiral");
  co_return;
}

engine::Task<void> AdmiralVoiceScene::Select(std::shared_ptr<api::types::user::UnlockAdmiral> admiral) {
  // Leaves the current admiral, its lines and its clips as they are.
  if (!admiral) co_return;
  co_await ChangeAdmiral(api::types::user::AdmiralOf(*admiral));
  const std::string address = SelectAdmiral ? SelectAdmiral->VoiceAddress() : std::string();
  std::shared_ptr<api::types::user::Voice> record;
  auto user = api::DataManager::User();
  if (user && user->Voice())
    for (const auto& v : user->Voice()->Items())
      if (v && v->AdmiralId() == admiral->Id()) {
        // The first record for the admiral is taken. Without one the list ends up empty and the
        // panel still opens.
        record = v;
        break;
      }
  // The list is replaced: the clips held for the last one go.
  ReleaseClips();
  // Assigned only after the old clips are released, so the references held always belong to one
  // list.
  SelectedAdmiralVoice = record ? record->GetNormalAdmiralVoices() : std::vector<AdmiralVoicePtr>{};
  if (record) {
    // Release silences the channel but leaves the rows' icons alone, so each row is put back to
    // its stopped look before it gets a new line.
    if (engine::Node* contents = GetNode()->Find(kVoiceContents))
      for (engine::Node* child : contents->Children())
        if (auto* item = child->GetComponent<VoiceListItem>()) item->Stop();
    // The loop is suspended at each load, and another choice could replace the member meanwhile.
    // Iterating over a copy keeps the loop valid.
    const std::vector<AdmiralVoicePtr> lines = SelectedAdmiralVoice;
    for (const auto& line : lines) {
      // The parts are joined as they are, so each has to bring its own slashes. The load resumes
      // even if the screen has gone, because the reference it returns must still be given back.
      auto clip = co_await engine::EvenIfOwnerGone(AddressablesUtil::LoadAsset<engine::media::AudioClip>(
          address + line->VoiceTypeAddress() + line->FileName() + ".wav"));
      // After the wait the scene may be destroyed. The clip just loaded was not yet added to the
      // held ones, so it is released here and no member is touched.
      if (IsDestroyed()) {
        if (clip) AddressablesUtil::ReleaseAsset(clip);
        co_return;
      }
      // Also stores a null clip when the load failed, which Play later reports as missing voice
      // data.
      api::types::master::SetAdmiralVoiceData(*line, clip);
      // The gallery's own reference: a channel gives up the one of each playback as it ends.
      if (clip) _heldClips.push_back(clip);
    }
  }
  // Sent after the loop, so the rows appear only when their clips are in place.
  DataBinding::Notify("Scene.SelectedAdmiralVoice");
  if (AdmiralVoiceAnimator) AdmiralVoiceAnimator->SetTrigger("AdmiralSelect");
  // Set last: from here on Back closes the panel and no longer leaves the screen.
  _isSelect = true;
}

void AdmiralVoiceScene::VoiceErrorDialogOpen() { core::OpenMessageBox("ボイスデータが存在しません。", {}, {.parent = Dialogs}); }

void AdmiralVoiceScene::ListChange(int32_t tab, const char* trigger, ScrollRectEx* scroll) {
  // An empty selection counts as 0, which matches no tab, since their ids start at 1.
  const int64_t selected = ListSelector && !ListSelector->SelectedIds.empty() ? ListSelector->SelectedIds.front() : 0;
  // The list changes only if the selector really stands on this tab, but the scroll position
  // returns to the top either way.
  if (selected == tab && AdmiralVoiceAnimator) AdmiralVoiceAnimator->SetTrigger(trigger);
  if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void AdmiralVoiceScene::AllListChange() { ListChange(1, "All", AllScrollRect.Get()); }
void AdmiralVoiceScene::FactionAllListChange() { ListChange(2, "FactionAll", FactionAllScrollRect.Get()); }
void AdmiralVoiceScene::FactionElectListChange() { ListChange(3, "FactionElect", FactionElectScrollRect.Get()); }
void AdmiralVoiceScene::FactionEndListChange() { ListChange(4, "FactionEnd", FactionEndScrollRect.Get()); }

// Despite its name it frees no clips. They stay held until the next Select or ReleaseAsync, and
// only the sound, the panel and the flag change.
void AdmiralVoiceScene::Release() {
  if (auto* channel = core::SoundManager::GetVoice(0); channel && channel->isPlaying()) core::SoundManager::StopVoices();
  if (AdmiralVoiceAnimator) AdmiralVoiceAnimator->SetTrigger("Back");
  _isSelect = false;
}

// ---- an admiral -------------------------------------------------------------------------------

AdmiralVoiceScene* AdmiralListItem::Scene() {
  // The parent walk is done once and its result kept; while nothing is found, the next call tries
  // again.
  if (!_admiralVoiceScene) _admiralVoiceScene = GetComponentInParent<AdmiralVoiceScene>(true);
  return _admiralVoiceScene.Get();
}

void AdmiralListItem::Start() { Scene(); }

void AdmiralListItem::OnDestroy() {
  RepeatItem::OnDestroy();
  _admiralVoiceScene.Reset();
}

engine::Task<void> AdmiralListItem::Select() {
  engine::reflect::Value data = GetData();
  auto* entry = engine::reflect::As<api::types::user::UnlockAdmiral>(data);
  AdmiralVoiceScene* scene = Scene();
  if (!entry || !scene) co_return;
  // This pointer shares ownership with the bound object but points at the entry, so the admiral
  // stays alive while Select waits for its loads.
  co_await scene->Select(std::shared_ptr<api::types::user::UnlockAdmiral>(data.object(), entry));
}

// ---- a line -----------------------------------------------------------------------------------

AdmiralVoiceScene* VoiceListItem::Scene() {
  if (!_admiralVoiceScene) _admiralVoiceScene = GetComponentInParent<AdmiralVoiceScene>(true);
  return _admiralVoiceScene.Get();
}

void VoiceListItem::Start() { Scene(); }

void VoiceListItem::OnDestroy() {
  // The reference to the playing row is shared between rows, so a row clears it only when it is
  // the one named there.
  if (_lastPlayItem.Get() == this) _lastPlayItem.Reset();
  RepeatItem::OnDestroy();
  _admiralVoiceScene.Reset();
}

AdmiralVoicePtr VoiceListItem::Bound() {
  engine::reflect::Value data = GetData();
  auto* line = engine::reflect::As<api::types::master::AdmiralVoice>(data);
  // Shares ownership with the bound data, as in the admiral's Select. Null means the row has no
  // line bound.
  return line ? AdmiralVoicePtr(data.object(), line) : nullptr;
}

engine::Task<void> VoiceListItem::Play() {
  auto line = Bound();
  _audioClip = line ? api::types::master::GetAdmiralVoiceData(*line) : nullptr;
  // A clip that was unloaded since counts as missing.
  if (engine::media::IsGone(_audioClip.get())) {
    // Reached for an unbound row, a failed load and a released clip alike; the row that is playing
    // goes on undisturbed.
    if (auto* scene = Scene()) scene->VoiceErrorDialogOpen();
    co_return;
  }
  // A second tap on the playing row neither restarts it nor takes another reference.
  if (_lastPlayItem.Get() == this) co_return;
  // The old row must stop before this one is recorded and played, because Stop clears
  // _lastPlayItem and silences the voice channels.
  if (auto* last = _lastPlayItem.Get()) last->Stop();
  _lastPlayItem = this;
  if (PlayIcon) PlayIcon->SetActive(false);
  if (StopIcon) StopIcon->SetActive(true);
  if (PlayingIcon) PlayingIcon->SetActive(true);
  core::SoundController* channel = core::SoundManager::GetVoice(0);
  if (!channel) co_return;
  // The channel's own reference for this playback; it gives it up when the playback ends.
  AddressablesUtil::IncrementAssetCounter(_audioClip);
  core::SoundManager::PlayVoice(_audioClip, 0);
  // Completes only for a playback that reaches its end.
  co_await channel->WaitForComplete();
  // Since an interrupted playback doesn't get here, a row that was cut off can't silence the row
  // that replaced it.
  Stop();
}

void VoiceListItem::Stop() {
  if (PlayIcon) PlayIcon->SetActive(true);
  if (StopIcon) StopIcon->SetActive(false);
  if (PlayingIcon) PlayingIcon->SetActive(false);
  // Without this the check in Play would take the row as still playing and ignore the next tap.
  _lastPlayItem.Reset();
  // Stops the voices whichever row started them, so calling Stop on an idle row also ends another
  // row's line.
  core::SoundManager::StopVoices();
}

}  // namespace kavro::scenes::admiral_room::admiral_voice
