// One sound-effect or voice channel on one audio source: plays a clip a number of times with
// a pause after each play, keeps a small saved state for the story backlog and can fade out.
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

namespace core {

// A channel tag; none for untagged plays.
using SoundTag = std::optional<std::string>;

class SoundController : public engine::Component {
 public:
  struct SoundState {
    std::string FileName;  // empty: nothing
    bool IsPause = false;
    friend bool operator==(const SoundState&, const SoundState&) = default;
  };

  engine::media::AudioSource* audioSource = nullptr;
  float Volume = 1;
  SoundTag Tag;
  SoundState soundState;
  bool isLoaded = false;
  bool isStopWhenSceneChanges = false;
  bool CanOverridePlay = true;

  void Awake() override;
  void OnDestroy() override;

  // Request path: the clip's character may be muted or have its own volume.
  void Play(const engine::media::AudioClipPtr& clip, int repeat, int delay, SoundTag tag);
  // Core play: `repeat` plays (negative: until stopped) with `delay` ms after each.
  void Play(const engine::media::AudioClipPtr& clip, float voiceVolume, int repeat, int delay, SoundTag tag);
  // By file name through the story loader; completes once playback has started.
  engine::Task<void> Play(std::string filename, int repeat, int delay, SoundTag tag);
  engine::Task<void> Play(std::string filename, float voiceVolume, int repeat, int delay, SoundTag tag);
  // Plays the clip prepared by Load.
  void Play(float volume, int repeat, int delay, SoundTag tag);

  void Load(const engine::media::AudioClipPtr& clip);
  // Fails when the loader gives no clip; the channel is then unchanged.
  engine::Task<void> Load(std::string filename);

  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  // Completes when the current request ends by itself; never for a stopped or replaced one.
  engine::Task<void> WaitForComplete() const;
  // Sigmoid fade to silence, then Stop and `onNext`. Disposing cancels it (no stop, no call).
  Disposable Fadeout(float duration, std::function<void()> onNext);

  SoundState GetSoundState() const { return soundState; }
  engine::Task<void> LoadSoundState(SoundState state);

  // Plays completed in the current run, and plays requested.
  int RepeatCount() const { return _repeat; }
  int RepeatMax() const { return _repeatMax; }

 private:
  void CorePlay(const engine::media::AudioClipPtr& clip, float voiceVolume, int repeat, int delay, SoundTag tag,
                bool keepHeldClip);
  engine::Task<void> PlayLoop(std::uint64_t generation, int delay, SoundTag tag);
  void ReleaseHeldClip();

  int _repeat = 1;
  int _repeatMax = 0;
  Disposable RepeatPlayEvent;
  std::optional<engine::TaskCompletionSource<void>> _finishedTask;
  std::uint64_t _generation = 0;
};

}  // namespace core
