// One music channel on one audio source: plays a piece, loops it, fades it in and out, and
// starts the next piece only after a running fade-out has ended.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/task/task.h"
#include "framework/observable.h"
#include "framework/sound_controller.h"

namespace core {

class BGMController : public engine::Component {
 public:
  struct BGMState {
    std::string FileName;
    engine::media::AudioClipPtr AudioClip;  // not saved
    bool IsPause = false;
    bool IsLoop = true;
    float FadeInTime = 0;
    float StartPos = 0;
    float volumeRatio = 1;
    SoundTag Tag;
  };
  using StatePtr = std::shared_ptr<BGMState>;

  engine::media::AudioSource* audioSource = nullptr;
  StatePtr BgmState = std::make_shared<BGMState>();
  StatePtr NextBgmState = std::make_shared<BGMState>();
  bool FadingOut = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  float Volume() const { return _volume * _volumeRatio; }
  SoundTag Tag() const { return BgmState ? BgmState->Tag : SoundTag(); }
  bool IsPlaying() const { return BgmState && (!BgmState->FileName.empty() || BgmState->AudioClip); }

  void SetBGMVolume(float volume);
  void SetVolumeRatio(float ratio);
  void SetTag(SoundTag tag);
  void SetFileName(std::string name);

  // By file name: nothing when that file is the current one.
  void Play(std::string filename, bool isLoop, float fadeInTime, float startPos, float volume, SoundTag tag);
  void Play(engine::media::AudioClipPtr clip, bool isLoop, float fadeInTime, float startPos, float volume,
            SoundTag tag, std::string filename);
  // A sigmoid fade to silence; a second request while one runs calls `onNext` at once.
  engine::Task<void> Fadeout(float duration, std::function<void()> onNext);
  void Stop();
  void Pause();
  void UnPause();

  // A copy without the clip.
  BGMState GetBGMState() const;
  engine::Task<void> LoadSoundState(StatePtr state, SoundTag tag);

  // The clip this channel loaded itself for the piece that plays.
  const engine::media::AudioClipPtr& LoadedClip() const { return _prevAudioClip; }

 private:
  engine::Task<void> BGMChange();
  void SetSourceVolume(float v) {
    if (audioSource) audioSource->volume = v;
  }

  float _volume = 1;
  float _volumeRatio = 1;
  std::optional<engine::TaskCompletionSource<void>> _finishedTask;
  engine::media::AudioClipPtr _prevAudioClip;
  Disposable _fadeIn;
};

}  // namespace core
