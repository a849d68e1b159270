/*
 * Moves a play position along a clip by frame time, with playing and paused as two flags that are
 * never both set: pausing trades one for the other, stopping clears both.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"

namespace engine::media {

void AudioSource::Play() {
  if (!clip) return;
  _playing = true;
  _paused = false;
}

void AudioSource::Stop() {
  _playing = false;
  _paused = false;
  _time = 0;
}

void AudioSource::Pause() {
  if (!_playing) return;
  _playing = false;
  _paused = true;
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  _playing = true;
}

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->Length() : 0;
  // A NaN or infinite time becomes 0 before the clamp; without a clip, so does any time.
  _time = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
}

void AudioSource::Advance(float seconds) {
  if (!_playing) return;
  if (!clip || clip->IsDestroyed()) {
    Stop();
    return;
  }
  float length = clip->Length();
  _time += seconds;
  if (_time < length) return;
  if (loop && length > 0) {
    // Keeps the overshoot: 1.9 s plus 0.3 s in a 2 s clip gives 0.2 s.
    _time = std::fmod(_time, length);
  } else {
    Stop();
  }
}

void AudioSource::Update() { Advance(Time::unscaledDeltaTime()); }

AudioSource::AudioSource() = default;
AudioSource::AudioSource(const AudioSource&) = default;
AudioSource::~AudioSource() = default;

}  // namespace engine::media
