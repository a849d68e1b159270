// AdmiralVoice.AdmiralVoiceData: the audio clip a screen loaded for a master voice line, kept
// on the line until the master data is replaced.
#pragma once

#include "engine/media/audio_clip.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

inline engine::media::AudioClipPtr GetAdmiralVoiceData(const AdmiralVoice& voice) {
  return std::static_pointer_cast<engine::media::AudioClip>(voice.AdmiralVoiceDataHolder());
}
inline void SetAdmiralVoiceData(AdmiralVoice& voice, engine::media::AudioClipPtr clip) {
  voice.SetAdmiralVoiceDataHolder(std::move(clip));
}

}  // namespace kavro::api::types::master
