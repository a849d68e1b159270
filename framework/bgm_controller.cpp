/*
 * Plays music on one audio source by passing each request through a slot for the next state. Play
 * fills the slot and starts BGMChange at once, or leaves the request for Update while a fade-out
 * runs. BGMChange makes the request current, loads the clip if only a name was given, and sets up
 * the source. The channel owes a release only for clips it loaded itself, and _prevAudioClip holds
 * the one in use.
 */
#include "framework/bgm_controller.h"

#include <iomanip>
#include <sstream>

#include "engine/content/content_system.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/observable_extension.h"
#include "framework/scene_behaviour.h"
#include "framework/transition.h"

namespace core {

using adv::common::Transition;
using adv::extensions::ObservableExtension;
using engine::content::ContentSystem;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

namespace {
std::string TimeText(float seconds) { return Services().SecondsToTimeString(seconds); }
}  // namespace

void BGMController::Awake() {
  audioSource = GetComponent<engine::media::AudioSource>();
  BgmState = std::make_shared<BGMState>();
}

void BGMController::OnDestroy() {
  // Ends the fade-in; with the source pointer cleared, later volume changes do nothing.
  _fadeIn.Dispose();
  audioSource = nullptr;
}

void BGMController::Update() {
  // Starts a piece that was requested during a fade-out. BGMChange empties the slot before it
  // first waits, so the next frame does not start the same request again.
  if (!FadingOut && NextBgmState) engine::Forget(BGMChange());
}

void BGMController::SetBGMVolume(float volume) {
  _volume = volume;
  SetSourceVolume(Volume());
}

void BGMController::SetVolumeRatio(float ratio) {
  _volumeRatio = ratio;
  SetSourceVolume(Volume());
}

void BGMController::SetTag(SoundTag tag) {
  if (BgmState) BgmState->Tag = std::move(tag);
}

void BGMController::SetFileName(std::string name) {
  if (BgmState) BgmState->FileName = std::move(name);
}

void BGMController::Play(std::string filename, bool isLoop, float fadeInTime, float startPos, float volume,
                         SoundTag tag) {
  // BgmState is replaced before its clip has loaded, so repeating the name of a piece that is
  // still loading also does nothing.
  if (BgmState && filename == BgmState->FileName) return;
  auto next = std::make_shared<BGMState>();
  next->FileName = std::move(filename);
  next->IsLoop = isLoop;
  next->FadeInTime = fadeInTime;
  next->StartPos = startPos;
  next->volumeRatio = volume;
  next->Tag = std::move(tag);
  NextBgmState = std::move(next);
  if (!FadingOut) engine::Forget(BGMChange());
}

// Unlike the overload by name, this one does not compare with the current piece, so the same clip
// starts again. A negative start position becomes 0.
void BGMController::Play(AudioClipPtr clip, bool isLoop, float fadeInTime, float startPos, float volume, SoundTag tag,
                         std::string filename) {
  auto next = std::make_shared<BGMState>();
  next->FileName = std::move(filename);
  next->AudioClip = std::move(clip);
  next->IsLoop = isLoop;
  next->FadeInTime = fadeInTime;
  next->StartPos = startPos > 0 ? startPos : 0;
  next->volumeRatio = volume;
  next->Tag = std::move(tag);
  NextBgmState = std::move(next);
  if (!FadingOut) engine::Forget(BGMChange());
}

engine::Task<void> BGMController::BGMChange() {
  BgmState = std::move(NextBgmState);
  NextBgmState = nullptr;
  // The local reference keeps the request alive across the load, during which BgmState may be
  // replaced.
  StatePtr state = BgmState;
  if (!audioSource || !state || (state->FileName.empty() && !state->AudioClip)) co_return;

  AudioClipPtr clip = state->AudioClip;
  AudioClipPtr loaded;
  if (!clip) {
    // The wait must resume even if this component has been destroyed, because the loaded clip
    // still has to be given back then.
    loaded = co_await engine::EvenIfOwnerGone(Services().LoadStoryBGM(state->FileName, true));
    if (IsDestroyed()) {
      AddressablesUtil::DelegateAsset(loaded);
      if (loaded) ContentSystem::Release(loaded.get());
      co_return;
    }
    AddressablesUtil::DelegateAsset(loaded);
    clip = loaded;
  }
  if (!clip) co_return;
  // The state may have been replaced by a backlog restore while loading.
  state = BgmState ? BgmState : state;

  // A start equal to the clip's length still passes; a start of 5 s in a clip of 1 s is reported.
  if (clip->Length() < state->StartPos) {
    std::string message = "BGMの再生開始位置がBGMの長さを超えています。";
    std::string detail = "FileName: " + state->FileName + "\n開始位置:  <color=#FFFF00>" + TimeText(state->StartPos) +
                         "</color>\nBGMの長さ: " + TimeText(clip->Length());
    // The clip loaded for a piece that cannot play is given back at once.
    if (loaded) ContentSystem::Release(loaded.get());
    if (Services().StoryRunning()) co_await Services().StoryOnError(message, detail);
    Debug::LogError(message);
    co_return;
  }

  audioSource->Stop();
  audioSource->clip = clip;
  audioSource->loop = state->IsLoop;
  audioSource->SetTime(state->StartPos);
  // The ratio changes only when the piece starts, so an earlier piece fades out with its own.
  _volumeRatio = state->volumeRatio;
  // An older fade-in would otherwise go on writing the volume alongside the new one.
  _fadeIn.Dispose();
  if (state->FadeInTime < 0.01f) {
    SetSourceVolume(Volume());
  } else {
    SetSourceVolume(0);
    // The callback needs the subscription's handle, which exists only once the subscribe call has
    // returned; the shared holder lets it be filled in afterwards.
    auto fadeIn = std::make_shared<Disposable>();
    *fadeIn = ObservableExtension::SubscribeWithoutException<float>(
        Transition::Tween(this, state->FadeInTime, Transition::EaseType::SIGMOID),
        engine::WhileAlive(this,
                           [fadeIn](BGMController* bgm, const float& e) {
                             // A fade-out takes over here: the fade-in ends itself so that the two
                             // do not keep writing the volume in turn.
                             if (bgm->FadingOut) {
                               bgm->SetSourceVolume(bgm->Volume());
                               fadeIn->Dispose();
                               return;
                             }
                             // Volume is read anew at each step, so a setting changed during the
                             // fade takes effect.
                             bgm->SetSourceVolume(bgm->Volume() * e);
                           }),
        engine::WhileAlive(this, [](BGMController* bgm) { bgm->SetSourceVolume(bgm->Volume()); }));
    _fadeIn = *fadeIn;
  }
  audioSource->Play();
  // The old clip is released only after the source has switched to the new one.
  if (_prevAudioClip) ContentSystem::Release(_prevAudioClip.get());
  // This is null when the caller supplied the clip, so the channel does not release a clip it did
  // not load.
  _prevAudioClip = loaded;
}

engine::Task<void> BGMController::Fadeout(float duration, std::function<void()> onNext) {
  // Any skip state from 0 up counts as skipping; -1 does not.
  const bool isSkip = Services().StoryRunning() && Services().StorySkip() >= 0;
  // Drops a waiting piece, even when a fade-out already runs, so a follow-up piece must be
  // requested after this call.
  NextBgmState = nullptr;
  if (FadingOut) {
    if (onNext) onNext();
    return engine::CompletedTask();
  }
  FadingOut = true;
  _finishedTask.emplace();
  // Taken before the tween is subscribed, because both the end of the fade and Stop reset
  // _finishedTask.
  engine::Task<void> finished = _finishedTask->GetTask();
  if (isSkip && onNext) onNext();
  auto end = engine::WhileAlive(this, [](BGMController* bgm) {
    bgm->FadingOut = false;
    bgm->SetSourceVolume(0);
    if (bgm->_finishedTask) {
      auto done = std::move(*bgm->_finishedTask);
      bgm->_finishedTask.reset();
      done.TrySetResult();
    }
    const auto& next = bgm->NextBgmState;
    // With a piece waiting, the source is only silenced and Update starts that piece; otherwise
    // the channel stops and gives its clip back.
    if (!next || (next->FileName.empty() && !next->AudioClip)) bgm->Stop();
  });
  ObservableExtension::SubscribeWithoutException<float>(
      Transition::Tween(this, duration, Transition::EaseType::SIGMOID),
      engine::WhileAlive(this, [](BGMController* bgm, const float& e) { bgm->SetSourceVolume((1 - e) * bgm->Volume()); }),
      // onNext runs also when the controller is gone.
      [end, onNext, isSkip]() mutable {
        end();
        if (onNext && !(Services().StoryRunning() && isSkip)) onNext();
      });
  return finished;
}

void BGMController::Stop() {
  // Whoever awaits a fade-out that is cut short here is released instead of waiting on.
  if (_finishedTask) {
    auto done = std::move(*_finishedTask);
    _finishedTask.reset();
    done.TrySetResult();
  }
  if (_prevAudioClip) ContentSystem::Release(_prevAudioClip.get());
  // Clearing the pointer keeps a second Stop from releasing the same clip again.
  _prevAudioClip = nullptr;
  if (audioSource) {
    audioSource->Stop();
    audioSource->clip = nullptr;
  }
  if (BgmState) {
    // The state is cleared in place, so anyone who shares the object, such as the caller of
    // LoadSoundState, sees the empty name too.
    BgmState->AudioClip = nullptr;
    BgmState->FileName.clear();
    BgmState->IsPause = false;
  }
  NextBgmState = nullptr;
  FadingOut = false;
}

void BGMController::Pause() {
  if (audioSource) audioSource->Pause();
  if (BgmState) BgmState->IsPause = true;
}

void BGMController::UnPause() {
  if (audioSource) audioSource->UnPause();
  if (BgmState) BgmState->IsPause = false;
}

BGMController::BGMState BGMController::GetBGMState() const {
  BGMState copy = BgmState ? *BgmState : BGMState{};
  copy.AudioClip = nullptr;
  return copy;
}

engine::Task<void> BGMController::LoadSoundState(StatePtr state, SoundTag tag) {
  if (!state || state->FileName.empty()) {
    Stop();
  } else {
    // A preload: the piece itself is loaded again by file name, so this reference is given
    // back once the piece has been requested.
    AudioClipPtr preload = co_await engine::EvenIfOwnerGone(SceneBehaviour::LoadBgmAudioClip(state->FileName, true));
    if (IsDestroyed()) {
      if (preload) ContentSystem::Release(preload.get());
      co_return;
    }
    Play(state->FileName, state->IsLoop, state->FadeInTime, state->StartPos, 1, std::move(tag));
    if (state->IsPause) Pause();
    if (preload) ContentSystem::Release(preload.get());
  }
  // Play made a state of its own; the restored object replaces it, and a BGMChange still loading
  // picks it up after its wait.
  BgmState = std::move(state);
}

}  // namespace core
