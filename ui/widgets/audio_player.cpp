/*
 * Play hands out a task that Stop completes with 0, and Update calls Stop once the source is
 * missing or silent. Playing again first ends the earlier task.
 */
#include "ui/widgets/audio_player.h"

#include "engine/core/node.h"

namespace kavro::controls::audio {

engine::media::AudioSource* AudioPlayer::Source() {
  if (!_audioSource) _audioSource = GetComponent<engine::media::AudioSource>();
  return _audioSource.Get();
}

engine::Task<int> AudioPlayer::Play() {
  Stop();
  _isPlaying = true;
  _finishedTask = std::make_shared<engine::TaskCompletionSource<int>>();
  auto task = _finishedTask->GetTask();
  if (auto* s = Source()) s->Play();
  return task;
}

void AudioPlayer::Stop() {
  // Moving the task out first leaves the member empty, so a nested Stop cannot complete it twice.
  if (auto finished = std::move(_finishedTask)) finished->TrySetResult(0);
  _isPlaying = false;
  if (auto* s = Source()) s->Stop();
}

void AudioPlayer::Update() {
  auto* s = Source();
  if (_isPlaying && (!s || !s->isPlaying())) Stop();
}

void AudioPlayer::OnDestroy() {
  _audioSource.Reset();
  if (auto finished = std::move(_finishedTask)) finished->TrySetResult(0);
}

}  // namespace kavro::controls::audio
