/*
 * Drives one audio source as a channel that plays a clip a number of times with a pause after each
 * play. The Play overloads settle muting, volume and clip, then meet in CorePlay, which replaces
 * the current request and starts the PlayLoop coroutine. Starting, stopping and destroying raise
 * _generation, by which an older loop that wakes up sees that it is outdated and ends. The channel
 * owns one loader count for the clip in its source and gives it back when that clip is replaced or
 * stopped.
 */
#include "framework/sound_controller.h"

#include <stdexcept>

#include "engine/core/while_alive.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/framework_services.h"
#include "framework/observable_extension.h"
#include "framework/transition.h"
#include "framework/user_settings_manager.h"

namespace core {

using adv::common::Transition;
using adv::extensions::ObservableExtension;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

namespace {

// Without a settings manager no character is muted, and VoiceVolumeOf answers full volume.
bool IsMuted(int characterNo) {
  auto* settings = UserSettingsManager::Instance;
  return settings && settings->GetCharacterVoiceIsMute(characterNo);
}

float VoiceVolumeOf(int characterNo) {
  auto* settings = UserSettingsManager::Instance;
  return settings ? settings->GetCharacterVoiceVolume(characterNo) : 1.0f;
}

}  // namespace

void SoundController::Awake() {
  audioSource = GetComponent<engine::media::AudioSource>();
  if (audioSource) audioSource->volume = Volume;
}

void SoundController::OnDestroy() {
  ++_generation;
  RepeatPlayEvent.Dispose();
  audioSource = nullptr;
}

void SoundController::ReleaseHeldClip() {
  if (!audioSource || !audioSource->clip) return;
  AddressablesUtil::ReleaseAsset(audioSource->clip);
  // An empty clip field means that no count is held, so a second call cannot release the same
  // count again.
  audioSource->clip = nullptr;
}

void SoundController::Play(const AudioClipPtr& clip, int repeat, int delay, SoundTag tag) {
  if (!clip) return;
  const int number = Services().CharacterNo(clip->Name());
  if (IsMuted(number)) return;
  Play(clip, VoiceVolumeOf(number), repeat, delay, std::move(tag));
}

void SoundController::Play(const AudioClipPtr& clip, float voiceVolume, int repeat, int delay, SoundTag tag) {
  CorePlay(clip, voiceVolume, repeat, delay, std::move(tag), false);
}

engine::Task<void> SoundController::Play(std::string filename, int repeat, int delay, SoundTag tag) {
  const int number = Services().CharacterNo(filename);
  // Asked before loading, so a muted character costs no load and the channel's current sound goes
  // on.
  if (IsMuted(number)) co_return;
  co_await Play(std::move(filename), VoiceVolumeOf(number), repeat, delay, std::move(tag));
}

engine::Task<void> SoundController::Play(std::string filename, float voiceVolume, int repeat, int delay, SoundTag tag) {
  // The coroutine must resume even when the controller was destroyed during the load; otherwise
  // the check below could not give the clip back.
  AudioClipPtr clip = co_await engine::EvenIfOwnerGone(Services().LoadStorySE(filename, true));
  if (!clip) co_return;
  if (IsDestroyed()) {
    // Nobody would ever release it.
    AddressablesUtil::ReleaseAsset(clip);
    co_return;
  }
  // CorePlay copies the clip's name into the saved state, and LoadSoundState later loads by that
  // name, so it has to be the requested file name.
  clip->SetName(filename);
  CorePlay(clip, voiceVolume, repeat, delay, std::move(tag), false);
}

void SoundController::Play(float volume, int repeat, int delay, SoundTag tag) {
  if (isLoaded && audioSource && audioSource->clip) {
    AudioClipPtr prepared = audioSource->clip;
    // The prepared clip already sits in the source with its count, so it is kept: releasing it
    // here would give back the count this play relies on.
    CorePlay(prepared, volume, repeat, delay, std::move(tag), true);
  }
  // One Load serves one such play; a second call finds the flag cleared and does nothing.
  isLoaded = false;
}

void SoundController::CorePlay(const AudioClipPtr& clip, float voiceVolume, int repeat, int delay, SoundTag tag,
                               bool keepHeldClip) {
  if (!clip || !audioSource) return;
  if (!keepHeldClip) ReleaseHeldClip();
  // Ends a previous loop that is waiting for its clip to finish. One waiting in its delay is not
  // reached by this; the new generation stops it when it wakes.
  RepeatPlayEvent.Dispose();
  const std::uint64_t generation = ++_generation;
  _repeat = 0;
  _repeatMax = repeat;
  audioSource->Stop();
  audioSource->clip = clip;
  // A channel volume of 0.8 and a voice volume of 0.5 give 0.4.
  audioSource->volume = Volume * voiceVolume;
  soundState.FileName = clip->Name();
  soundState.IsPause = false;
  isLoaded = false;
  // Replaces the completion source of the previous request without completing it, so that
  // request's waiters are not told that it ended.
  _finishedTask.emplace();
  engine::Forget(PlayLoop(generation, delay, std::move(tag)));
}

engine::Task<void> SoundController::PlayLoop(std::uint64_t generation, int delay, SoundTag tag) {
  auto current = [this, generation] { return _generation == generation; };
  // A negative maximum loops until stopped. Zero skips the body, and the request ends at once
  // through the code below.
  while (_repeat < _repeatMax || _repeatMax < 0) {
    if (!audioSource) co_return;
    audioSource->Play();
    Tag = tag;
    {
      // Watches the source each frame until it has played to its end. Disposing the watch
      // drops the completion source, which frees this coroutine without resuming it.
      engine::TaskCompletionSource<void> ended;
      // Shared because the callback has to unsubscribe itself, while the handle is known only
      // after Subscribe has returned.
      auto handle = std::make_shared<engine::SubscriptionHandle>();
      auto playing = engine::WhileAlive(this, [](SoundController* s) {
        const auto* source = s->audioSource;
        // A source halted partway, with its position not at zero, still counts as unfinished, so a
        // pause does not end the play.
        return source && (source->time() != 0 || source->isPlaying());
      });
      // A controller gone by now ends the watch too.
      *handle = engine::MainLoop::Subscribe(engine::Phase::Update, 0, [playing, ended, handle]() mutable {
        if (playing()) return;
        engine::MainLoop::Unsubscribe(*handle);
        ended.TrySetResult();
      });
      RepeatPlayEvent = Disposable([handle] { engine::MainLoop::Unsubscribe(*handle); });
      engine::Task<void> waiting = ended.GetTask();
      // Gives up the coroutine's own hold on the completion source, leaving the callback with the
      // last one. With a copy kept here, disposing the watch could not free the coroutine.
      ended = {};
      co_await waiting;
    }
    if (!current()) co_return;
    if (delay > 0) {
      const float scale = engine::Time::timeScale();
      if (scale > 0) {
        // The pause follows the game speed: 500 ms at time scale 2 waits 250 ms of real time. A
        // scale of zero cannot be divided by and takes the other branch.
        co_await engine::DelayRealtime(static_cast<std::int64_t>(delay / scale));
      } else {
        co_await engine::Delay(static_cast<std::int64_t>(delay));
      }
      if (!current()) co_return;
    }
    // Counted after the delay, so isPlaying stays true through the pause that follows the last
    // play.
    ++_repeat;
  }
  RepeatPlayEvent = Disposable();
  // The idle values: 1 is not below 0, so isPlaying no longer sees plays outstanding.
  _repeat = 1;
  _repeatMax = 0;
  if (_finishedTask) {
    // Stopped before the waiters resume, so that one that plays again on this channel at once
    // keeps its new play.
    engine::TaskCompletionSource<void> finished = std::move(*_finishedTask);
    // Taken out of the member first, because a waiter that plays again makes CorePlay put a new
    // completion source there.
    _finishedTask.reset();
    Stop();
    finished.TrySetResult();
  }
}

void SoundController::Load(const AudioClipPtr& clip) {
  if (!audioSource) return;
  ReleaseHeldClip();
  audioSource->clip = clip;
  audioSource->volume = Volume;
  soundState.FileName = clip ? clip->Name() : std::string();
  // Prepared but not started, which the saved state records as paused.
  soundState.IsPause = true;
  isLoaded = true;
}

engine::Task<void> SoundController::Load(std::string filename) {
  AudioClipPtr clip = co_await Services().LoadStorySE(filename, true);
  if (!clip) throw std::runtime_error("sound not found: " + filename);
  clip->SetName(filename);
  Load(clip);
}

void SoundController::Pause() {
  if (audioSource) audioSource->Pause();
  soundState.IsPause = true;
}

void SoundController::UnPause() {
  // Muting may have changed during the pause; a character muted by now is stopped instead of
  // resumed.
  if (IsMuted(Services().CharacterNo(soundState.FileName))) {
    Stop();
    return;
  }
  if (audioSource) audioSource->UnPause();
  soundState.IsPause = false;
}

void SoundController::Stop() {
  ++_generation;
  if (audioSource) {
    audioSource->Stop();
    ReleaseHeldClip();
  }
  RepeatPlayEvent.Dispose();
  _repeat = 1;
  _repeatMax = 0;
  soundState.FileName.clear();
  soundState.IsPause = false;
  CanOverridePlay = true;
  Tag.reset();
}

bool SoundController::isPlaying() const {
  // The comparison of counts covers the delay between plays, when the source itself is silent.
  return audioSource && (audioSource->time() != 0 || audioSource->isPlaying() || _repeat < _repeatMax);
}

engine::Task<void> SoundController::WaitForComplete() const {
  // With no request recorded, or after one has ended by itself, the caller gets a completed task
  // and does not wait.
  return _finishedTask ? _finishedTask->GetTask() : engine::CompletedTask();
}

Disposable SoundController::Fadeout(float duration, std::function<void()> onNext) {
  if (!audioSource) {
    // With nothing to fade, the callback still runs, at once, so a caller that continues from it
    // is not left hanging.
    if (onNext) onNext();
    return Disposable();
  }
  // The fade scales the volume found now, not full volume: from 0.8, a progress of 0.25 gives 0.6.
  const float startVolume = audioSource->volume;
  return ObservableExtension::SubscribeWithoutException<float>(
      Transition::Tween(this, duration, Transition::EaseType::SIGMOID),
      engine::WhileAlive(this,
                         [startVolume](SoundController* sound, const float& e) {
                           if (sound->audioSource) sound->audioSource->volume = (1 - e) * startVolume;
                         }),
      // onNext runs also when the controller is gone.
      [stop = engine::WhileAlive(this, &SoundController::Stop), onNext]() mutable {
        stop();
        if (onNext) onNext();
      });
}

engine::Task<void> SoundController::LoadSoundState(SoundState state) {
  if (state.FileName.empty()) {
    Stop();
  } else if (state.FileName != soundState.FileName) {
    co_await Load(state.FileName);
  }
  // Assigned last, since Stop and Load write their own values into soundState; Load, for one,
  // marks it paused. A state with the same file name changes only these fields.
  soundState = std::move(state);
}

}  // namespace core
