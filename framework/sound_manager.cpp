/*
 * Plays music, sound effects and voices on channel components found under the group nodes, through
 * static functions that reach the current manager by Instance. Single effects and voices pass
 * through PlaySE, which picks a channel and keeps a list per group ordered by start. Music goes
 * straight to its numbered channel, while one remembered clip and an ownership flag record which
 * content reference to give back later. That record and the effect clip cache are file-level
 * state, so they outlast a manager. Awake has to fill the channel lists before a request can reach
 * a channel, and Update lowers the music while a voice plays.
 */
#include "framework/sound_manager.h"

#include <algorithm>

#include "base/reset_registry.h"
#include "engine/content/content_system.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/observable_extension.h"
#include "framework/transition.h"
#include "framework/user_settings_manager.h"

namespace core {

using adv::common::Transition;
using adv::extensions::ObservableExtension;
using engine::content::ContentSystem;
using engine::media::AudioClip;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

namespace {

// Not tied to one manager, so cached effect clips and the remembered music clip carry over when
// Instance changes. isAddressableResource has meaning only together with prevAudioClip: the two
// are set and cleared as a pair, since a flag left from an old clip would release a reference that
// the next clip does not own.
struct SoundStatics {
  std::map<std::string, AudioClipPtr> seAudioClips;
  AudioClipPtr prevAudioClip;
  bool isAddressableResource = false;
};

// Built on the first call, so code running during another file's static initialisation can already
// use it.
SoundStatics& Statics() {
  static SoundStatics statics;
  return statics;
}

// The position in the returned list is the index that GetBGM, GetVoice and the like take later. A
// missing group node gives an empty list, so lookups in that group return null.
template <class T>
std::vector<engine::Ref<T>> FindChannels(engine::Node* group) {
  std::vector<engine::Ref<T>> out;
  if (!group) return out;
  for (T* c : group->GetComponentsInChildren<T>(true)) out.emplace_back(c);
  return out;
}

// With 3 channels, indexes 0 to 2 are valid, while -1 and 3 give null. Callers have to test the
// result, because a valid index can also hold a reference to a channel that is gone.
template <class T>
T* At(const std::vector<engine::Ref<T>>& channels, int index) {
  if (index < 0 || index >= static_cast<int>(channels.size())) return nullptr;
  return channels[index].Get();
}

// An empty tag selects all channels that still exist, which is how the tagless calls cover a whole
// group. The result holds raw pointers for immediate use; unlike the references, they do not
// notice when a channel goes away.
template <class T>
std::vector<T*> Tagged(const std::vector<engine::Ref<T>>& channels, const SoundTag& tag) {
  std::vector<T*> out;
  for (const auto& ref : channels) {
    T* c = ref.Get();
    if (c && (!tag || c->Tag() == tag)) out.push_back(c);
  }
  return out;
}

// Sound channels keep their tag in a field.
std::vector<SoundController*> TaggedSe(const std::vector<engine::Ref<SoundController>>& channels,
                                       const SoundTag& tag) {
  std::vector<SoundController*> out;
  for (const auto& ref : channels) {
    SoundController* c = ref.Get();
    if (c && (!tag || c->Tag == tag)) out.push_back(c);
  }
  return out;
}

// Whether the manager owns a content reference of a clip handed to it: it was counted by the
// loader (and is now taken out of the counting) or was already handed over by its loader.
bool TakeOwnership(const AudioClipPtr& clip) {
  // Called first and unconditionally because of its side effect, which ends the loader's counting.
  // The reference count is consulted only for a clip that was not being counted.
  const bool counted = AddressablesUtil::DelegateAsset(clip);
  return counted || (clip && ContentSystem::ReferenceCount(clip.get()) > 0);
}

}  // namespace

// Instance is set last, so a static call never finds this manager with its lists still unfilled.
// The play queues start empty and grow as PlaySE runs.
void SoundManager::Awake() {
  _bgms = FindChannels<BGMController>(Bgms);
  _streamses = FindChannels<SoundController>(StreamSes);
  _advses = FindChannels<SoundController>(ADVSes);
  _battleses = FindChannels<SoundController>(BattleSes);
  _systemses = FindChannels<SoundController>(SystemSes);
  _voices = FindChannels<SoundController>(Voices);
  Instance = this;
}

// The comparison protects a newer manager: if another one has run Awake since, destroying this one
// leaves Instance alone.
void SoundManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// --- music ---

void SoundManager::ReleaseRemembered(AudioClipPtr clip, bool owned) {
  // A clip that came without a reference of its own is merely dropped, since releasing it would
  // take away a reference held by someone else.
  if (clip && owned) ContentSystem::Release(clip.get());
}

// Takes one of three paths: continue the same clip, fade out what is playing and follow with the
// new clip, or start on a silent channel. The default startPos of -1 permits continuing; 0 or more
// forces a restart even of the same clip. changeTime is the length of the old music's fade-out,
// fadeInTime belongs to the new piece.
void SoundManager::PlayBGM(const AudioClipPtr& clip, int bgmNum, bool isLoop, float fadeInTime, float startPos,
                           float changeTime, float volume, SoundTag tag, std::string filename) {
  BGMController* channel = GetBGM(bgmNum);
  if (!channel) return;
  auto& s = Statics();
  // Here playback itself is not touched; only the volume ratio, tag and file name are replaced.
  if (startPos < 0 && clip && channel->audioSource && channel->audioSource->clip == clip) {
    channel->SetVolumeRatio(volume);
    channel->SetTag(std::move(tag));
    channel->SetFileName(std::move(filename));
    // The caller loaded the clip afresh; the manager already holds a reference to it.
    const bool counted = AddressablesUtil::DelegateAsset(clip);
    // At a count of 2, one reference is the manager's and one the caller's, so a single release
    // brings it back to 1. An uncounted clip at 1 has only the manager's reference, which has to
    // stay while the music plays.
    if (counted || ContentSystem::ReferenceCount(clip.get()) > 1) ContentSystem::Release(clip.get());
    return;
  }
  if (channel->IsPlaying()) {
    // The old clip is still sounding during the fade, so the clip and its flag move into the
    // callback and are released at the end. Clearing the record right away frees it for the new
    // clip.
    AudioClipPtr captured = std::move(s.prevAudioClip);
    const bool owned = s.isAddressableResource;
    s.prevAudioClip = nullptr;
    s.isAddressableResource = false;
    engine::Forget(channel->Fadeout(changeTime, [captured, owned] { ReleaseRemembered(captured, owned); }));
  } else if (s.prevAudioClip) {
    // The music ended by other means; its clip is still held.
    ReleaseRemembered(std::move(s.prevAudioClip), s.isAddressableResource);
    s.prevAudioClip = nullptr;
    s.isAddressableResource = false;
  }
  // Has to follow the block above, because it overwrites the flag that still described the old
  // clip there.
  s.isAddressableResource = TakeOwnership(clip);
  channel->Play(clip, isLoop, fadeInTime, startPos, volume, std::move(tag), std::move(filename));
  s.prevAudioClip = clip;
}

// Cuts the music without a fade and gives the remembered clip back immediately. With the record
// cleared, a second call has nothing to release.
void SoundManager::StopBGM(int bgmNum) {
  if (BGMController* channel = GetBGM(bgmNum)) channel->Stop();
  auto& s = Statics();
  ReleaseRemembered(std::move(s.prevAudioClip), s.isAddressableResource);
  s.prevAudioClip = nullptr;
  s.isAddressableResource = false;
}

// Hands the clip to the callback as PlayBGM does, but returns the fade's task so the caller can
// wait for it. As the record is emptied before the fade starts, a StopBGM in the meantime cannot
// release the clip a second time. Without such a channel the task is already complete and the
// record stays as it is.
engine::Task<void> SoundManager::FadeoutBGM(int bgmNum, float duration) {
  BGMController* channel = GetBGM(bgmNum);
  if (!channel) return engine::CompletedTask();
  auto& s = Statics();
  AudioClipPtr captured = std::move(s.prevAudioClip);
  const bool owned = s.isAddressableResource;
  s.prevAudioClip = nullptr;
  s.isAddressableResource = false;
  return channel->Fadeout(duration, [captured, owned] { ReleaseRemembered(captured, owned); });
}

// No callback is passed, so the remembered clip is still held after the half-second fade. A later
// StopBGM, FadeoutBGM or PlayBGM of another clip gives it back.
void SoundManager::StopBGMs(SoundTag tag) {
  for (BGMController* channel : GetBGMs(tag)) engine::Forget(channel->Fadeout(0.5f, nullptr));
}

// --- sound effects ---

engine::Task<AudioClipPtr> SoundManager::PreloadSE(std::string address) {
  auto& cache = Statics().seAudioClips;
  // A hit returns without loading, so a repeated request takes no further content reference.
  if (auto it = cache.find(address); it != cache.end()) co_return it->second;
  AudioClipPtr clip;
  std::string failure;
  try {
    // Loads through ContentSystem directly, which keeps effect clips out of the counting done by
    // AddressablesUtil.
    clip = co_await ContentSystem::LoadAssetAsync<AudioClip>(address, engine::media::AssetType::AudioClip);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    Debug::LogWarning("PreloadSE: " + failure);
    co_return nullptr;
  }
  // Only a real clip is stored, so an address that failed is tried again on the next request.
  if (clip) Statics().seAudioClips[address] = clip;
  co_return clip;
}

// Chooses the channel at seNum, or for a negative seNum the first idle one, and failing that takes
// one from playList. An indexed request gets its channel even when that is busy. playList holds a
// channel at most once, earliest start first, and channels whose sound has finished stay in it.
void SoundManager::PlaySE(Channels& channels, Channels& playList, const AudioClipPtr& clip, int seNum, int repeat,
                          SoundTag tag, int delay) {
  const int n = static_cast<int>(channels.size());
  if (seNum >= n) {
    // The text says that the seNum does not exist and names the highest usable index. With 3
    // channels and seNum 3 it names 2, and the request carries on as one for any channel.
    Debug::LogWarning("指定したseNumは存在しません。最大" + std::to_string(n - 1) + "番目まで使用可能です。");
    seNum = -1;
  }
  SoundController* chosen = nullptr;
  if (seNum < 0) {
    for (const auto& ref : channels) {
      SoundController* c = ref.Get();
      if (c && !c->isPlaying()) {
        chosen = c;
        // Marks the sound as one that a later any-channel request may cut off when nothing is
        // idle; an indexed request clears the flag instead.
        chosen->CanOverridePlay = true;
        break;
      }
    }
  } else {
    chosen = channels[seNum].Get();
    if (chosen) chosen->CanOverridePlay = false;
  }
  // Has to run before the search below, which dereferences the entries without testing them.
  std::erase_if(playList, [](const auto& ref) { return !ref; });
  if (!chosen) {
    if (playList.empty()) {
      // Reached when the busy channels were all started outside PlaySE. An empty group leaves
      // chosen null, and the request ends quietly below.
      chosen = n > 0 ? channels[0].Get() : nullptr;
    } else {
      // Searching from the front finds the overridable channel that started longest ago; if none
      // is overridable, the oldest entry gives way. With c1 fixed, c0 overridable and c2 fixed, in
      // that order, c0 is taken.
      auto it = std::find_if(playList.begin(), playList.end(), [](const auto& ref) { return ref->CanOverridePlay; });
      chosen = (it != playList.end() ? *it : playList.front()).Get();
      playList.erase(playList.begin());
    }
  }
  if (!chosen) return;
  chosen->Play(clip, repeat, delay, std::move(tag));
  // Removing before appending moves a replayed channel to the end: {c0, c1} becomes {c1, c0} when
  // c0 plays again.
  std::erase_if(playList, [chosen](const auto& ref) { return ref.Get() == chosen; });
  playList.emplace_back(chosen);
}

// The listener is told before loading starts, so it also hears of addresses that then fail to
// load. An empty address ends the call before that.
engine::Task<void> SoundManager::PlaySystemSE(std::string address, int seNum, int repeat, SoundTag tag) {
  if (address.empty()) co_return;
  if (OnSystemSE) OnSystemSE(address);
  AudioClipPtr clip = co_await PreloadSE(std::move(address));
  // Instance is tested after the wait because the manager may have gone while the clip was
  // loading.
  if (!clip || !Instance) co_return;
  PlaySE(Instance->_systemses, Instance->_systemsePlayQueue, clip, seNum, repeat, std::move(tag), 0);
}

engine::Task<void> SoundManager::PlayBattleSE(std::string address, int seNum, int repeat, SoundTag tag, int delay) {
  AudioClipPtr clip = co_await PreloadSE(std::move(address));
  if (!clip || !Instance) co_return;
  PlaySE(Instance->_battleses, Instance->_battlesePlayQueue, clip, seNum, repeat, std::move(tag), delay);
}

// Takes a clip that is already loaded, so it acts without waiting. Neither the effect cache nor
// the music record learns of the clip.
void SoundManager::PlayADVSE(const AudioClipPtr& clip, int seNum, SoundTag tag) {
  if (!Instance) return;
  PlaySE(Instance->_advses, Instance->_advsePlayQueue, clip, seNum, 1, std::move(tag), 0);
}

void SoundManager::PlayVoice(const AudioClipPtr& clip, int voiceNum, SoundTag tag) {
  if (!Instance) return;
  PlaySE(Instance->_voices, Instance->_voicePlayQueue, clip, voiceNum, 1, std::move(tag), 0);
}

// File i goes to voice channel i, bypassing PlaySE and its list, and each Play is awaited before
// the next. With 3 channels and 4 files, the first three are played and the fourth ends the run
// with a warning.
engine::Task<void> SoundManager::PlayVoices(std::vector<std::string> voiceFiles, SoundTag tag) {
  for (std::size_t i = 0; i < voiceFiles.size(); ++i) {
    SoundController* channel = GetVoice(static_cast<int>(i));
    if (!channel) {
      Debug::LogWarning("PlayVoices: more voices than voice channels");
      co_return;
    }
    co_await channel->Play(voiceFiles[i], 1, 0, tag);
  }
}

bool SoundManager::IsPlayingVoice(const SoundTag& tag) {
  for (SoundController* c : GetVoices(tag)) {
    if (c->isPlaying()) return true;
  }
  return false;
}

// --- channels ---

BGMController* SoundManager::GetBGM(int index) { return Instance ? At(Instance->_bgms, index) : nullptr; }
SoundController* SoundManager::GetStreamSE(int index) { return Instance ? At(Instance->_streamses, index) : nullptr; }
SoundController* SoundManager::GetADVSE(int index) { return Instance ? At(Instance->_advses, index) : nullptr; }
SoundController* SoundManager::GetBattleSE(int index) { return Instance ? At(Instance->_battleses, index) : nullptr; }
SoundController* SoundManager::GetSystemSE(int index) { return Instance ? At(Instance->_systemses, index) : nullptr; }
SoundController* SoundManager::GetVoice(int index) { return Instance ? At(Instance->_voices, index) : nullptr; }

// Without a manager the list is empty, so the loops in the stop and volume functions simply do
// nothing.
std::vector<BGMController*> SoundManager::GetBGMs(const SoundTag& tag) {
  return Instance ? Tagged(Instance->_bgms, tag) : std::vector<BGMController*>{};
}
std::vector<SoundController*> SoundManager::GetStreamSEs(const SoundTag& tag) {
  return Instance ? TaggedSe(Instance->_streamses, tag) : std::vector<SoundController*>{};
}
std::vector<SoundController*> SoundManager::GetADVSEs(const SoundTag& tag) {
  return Instance ? TaggedSe(Instance->_advses, tag) : std::vector<SoundController*>{};
}
std::vector<SoundController*> SoundManager::GetBattleSEs(const SoundTag& tag) {
  return Instance ? TaggedSe(Instance->_battleses, tag) : std::vector<SoundController*>{};
}
std::vector<SoundController*> SoundManager::GetSystemSEs(const SoundTag& tag) {
  return Instance ? TaggedSe(Instance->_systemses, tag) : std::vector<SoundController*>{};
}
std::vector<SoundController*> SoundManager::GetVoices(const SoundTag& tag) {
  return Instance ? TaggedSe(Instance->_voices, tag) : std::vector<SoundController*>{};
}

void SoundManager::StopStreamSE(int index) {
  if (auto* c = GetStreamSE(index)) c->Stop();
}
void SoundManager::StopADVSE(int index) {
  if (auto* c = GetADVSE(index)) c->Stop();
}
void SoundManager::StopBattleSE(int index) {
  if (auto* c = GetBattleSE(index)) c->Stop();
}
void SoundManager::StopSystemSE(int index) {
  if (auto* c = GetSystemSE(index)) c->Stop();
}
void SoundManager::StopVoice(int index) {
  if (auto* c = GetVoice(index)) c->Stop();
}
void SoundManager::StopStreamSEs(const SoundTag& tag) {
  for (auto* c : GetStreamSEs(tag)) c->Stop();
}
void SoundManager::StopADVSEs(const SoundTag& tag) {
  for (auto* c : GetADVSEs(tag)) c->Stop();
}
void SoundManager::StopBattleSEs(const SoundTag& tag) {
  for (auto* c : GetBattleSEs(tag)) c->Stop();
}
void SoundManager::StopSystemSEs(const SoundTag& tag) {
  for (auto* c : GetSystemSEs(tag)) c->Stop();
}
void SoundManager::StopVoices(const SoundTag& tag) {
  for (auto* c : GetVoices(tag)) c->Stop();
}

// Music fades over half a second through StopBGMs, while the other groups stop directly.
void SoundManager::StopAll() {
  StopBGMs();
  StopStreamSEs();
  StopADVSEs();
  StopBattleSEs();
  StopSystemSEs();
  StopVoices();
}

// --- volumes ---

void SoundManager::SetGroupVolume(Channels& channels, float volume) {
  // The value goes both into the channel's field and into its audio source, so a sound already
  // playing changes too.
  for (const auto& ref : channels) {
    if (SoundController* c = ref.Get()) {
      c->Volume = volume;
      if (c->audioSource) c->audioSource->volume = volume;
    }
  }
}

// Uses the channel's own setter instead of writing the source directly, since a music channel also
// carries the volume ratio given to PlayBGM.
void SoundManager::SetBGMVolume(float volume) {
  for (BGMController* c : GetBGMs()) c->SetBGMVolume(volume);
}
void SoundManager::SetStreamSEVolume(float volume) {
  if (Instance) SetGroupVolume(Instance->_streamses, volume);
}
void SoundManager::SetADVSEVolume(float volume) {
  if (Instance) SetGroupVolume(Instance->_advses, volume);
}
void SoundManager::SetBattleSEVolume(float volume) {
  if (Instance) SetGroupVolume(Instance->_battleses, volume);
}
void SoundManager::SetSystemSEVolume(float volume) {
  if (Instance) SetGroupVolume(Instance->_systemses, volume);
}
void SoundManager::SetVoiceVolume(float volume) {
  if (Instance) SetGroupVolume(Instance->_voices, volume);
}

void SoundManager::UpdateBGMVolume() {
  if (auto* settings = UserSettingsManager::Instance) SetBGMVolume(settings->BGMVolume());
}
// One user setting drives two groups, so the stream channels follow the same level as the ADV
// ones.
void SoundManager::UpdateADVSEVolume() {
  if (auto* settings = UserSettingsManager::Instance) {
    SetADVSEVolume(settings->SEVolume);
    SetStreamSEVolume(settings->SEVolume);
  }
}
void SoundManager::UpdateBattleSEVolume() {
  if (auto* settings = UserSettingsManager::Instance) SetBattleSEVolume(settings->BattleSEVolume);
}
void SoundManager::UpdateSystemSEVolume() {
  if (auto* settings = UserSettingsManager::Instance) SetSystemSEVolume(settings->SystemSEVolume);
}
void SoundManager::UpdateVoiceVolume() {
  if (auto* settings = UserSettingsManager::Instance) SetVoiceVolume(settings->VoiceVolume());
}

// Stream channels keep their volume. The user settings are not changed, so the Update functions
// above can restore the levels.
void SoundManager::MuteAll() {
  SetBGMVolume(0);
  SetADVSEVolume(0);
  SetBattleSEVolume(0);
  SetSystemSEVolume(0);
  SetVoiceVolume(0);
}

void SoundManager::SceneChange() {
  if (!Instance) return;
  for (Channels* group : {&Instance->_streamses, &Instance->_advses, &Instance->_battleses, &Instance->_systemses,
                          &Instance->_voices}) {
    for (const auto& ref : *group) {
      SoundController* c = ref.Get();
      if (c && c->isStopWhenSceneChanges) c->Fadeout(0.25f, nullptr);
    }
  }
}

// --- music lowered for voices ---

void SoundManager::Update() {
  auto* settings = UserSettingsManager::Instance;
  if (!settings || !settings->BGMAutoAdjust) return;
  const bool voice = IsPlayingVoice();
  // Read again at each tween step, so a volume setting changed midway is picked up.
  auto musicVolume = [] {
    auto* s = UserSettingsManager::Instance;
    return s ? s->BGMVolume() : 0.0f;
  };
  if (voice && !BGMAdjustFlag) {
    // The flag makes each change of state start one tween instead of one per frame. At a music
    // volume of 0.4, the steps go from 0.4 at e = 0 through 0.3 at 0.5 to 0.2 at 1.
    BGMAdjustFlag = true;
    ObservableExtension::SubscribeWithoutException<float>(
        Transition::Tween(this, 0.1f, Transition::EaseType::SIGMOID),
        [musicVolume](const float& e) { SetBGMVolume((1 - 0.5f * e) * musicVolume()); },
        [musicVolume] { SetBGMVolume(0.5f * musicVolume()); });
  } else if (!voice && BGMAdjustFlag) {
    // The way back mirrors this over 0.2 s: 0.2 at e = 0, 0.3 at 0.5 and the full 0.4 at 1.
    BGMAdjustFlag = false;
    ObservableExtension::SubscribeWithoutException<float>(
        Transition::Tween(this, 0.2f, Transition::EaseType::SIGMOID),
        [musicVolume](const float& e) { SetBGMVolume((0.5f + 0.5f * e) * musicVolume()); },
        [musicVolume] { SetBGMVolume(musicVolume()); });
  }
}

// --- inspection ---

const AudioClipPtr& SoundManager::RememberedClip() { return Statics().prevAudioClip; }
bool SoundManager::RememberedClipIsOwned() { return Statics().isAddressableResource; }

std::vector<SoundController*> SoundManager::SystemPlayList() {
  std::vector<SoundController*> out;
  if (!Instance) return out;
  for (const auto& ref : Instance->_systemsePlayQueue) {
    if (ref) out.push_back(ref.Get());
  }
  return out;
}

// Assigning a fresh struct resets the cache, the clip and its flag together. The listener is
// dropped as well, since it may refer to objects of the test that set it.
void SoundManager::ResetStatics() {
  Statics() = SoundStatics{};
  OnSystemSE = nullptr;
}

}  // namespace core

// Static state this file owns, reset by the test environment after each test.
namespace {
// The initialiser is there for its side effect of registering the reset; the constant's value is
// not used.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Framework, "SoundManager", [] { ::core::SoundManager::ResetStatics(); });
}  // namespace
