#pragma once

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace core::audio {

// Holds one clip for the sound channels; filled by a binder.
class AudioData : public engine::CloneableComponent<AudioData> {
 public:
  engine::media::AudioClipPtr AudioClip;
};

}  // namespace core::audio
