// A headless audio player: it holds a clip and a play position that advances with the
// unscaled frame time; there is no sound device.
#pragma once

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine::media {

class AudioSource : public CloneableComponent<AudioSource> {
 public:
  AudioSource();
  AudioSource(const AudioSource&);
  ~AudioSource() override;
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;

  // Starts (or resumes) at the current position.
  void Play();
  // Ends playback; the position returns to 0.
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const { return _playing; }
  bool IsPaused() const { return _paused; }
  // Seconds into the clip; clamped to the clip's length when set.
  float time() const { return _time; }
  void SetTime(float seconds);

  // Moves the position by `seconds` while playing: a non-looping clip stops at its end.
  void Advance(float seconds);

  void Update() override;

 private:
  float _time = 0;
  bool _playing = false;
  bool _paused = false;
};

}  // namespace engine::media
