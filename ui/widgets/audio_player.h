#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/audio_source.h"
#include "engine/task/task.h"

namespace kavro::controls::audio {

// Plays its object's audio source; the task ends when the sound ends or is stopped.
class AudioPlayer : public engine::CloneableComponent<AudioPlayer> {
 public:
  engine::Task<int> Play();
  virtual void Stop();
  void Update() override;
  void OnDestroy() override;
  bool IsPlaying() const { return _isPlaying; }

 private:
  engine::media::AudioSource* Source();
  engine::Ref<engine::media::AudioSource> _audioSource;
  std::shared_ptr<engine::TaskCompletionSource<int>> _finishedTask;
  bool _isPlaying = false;
 public:
  using RefFields = engine::RefFields<&AudioPlayer::_audioSource>;
};

}  // namespace kavro::controls::audio
