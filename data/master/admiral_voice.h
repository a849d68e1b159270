// Members of master AdmiralVoice that use types the message layer does not know: the player's
// voice record of a line and the line's loaded audio clip.
#pragma once

#include <memory>

#include "engine/media/audio_clip.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

// AdmiralVoice.GetVoiceRecord(): a new record with the line's type and number.
std::shared_ptr<user::VoiceRecord> GetVoiceRecord(const AdmiralVoice& voice);
// AdmiralVoice.AdmiralVoiceData: the clip a screen loaded for the line, or null.
engine::media::AudioClipPtr GetAdmiralVoiceData(const AdmiralVoice& voice);
void SetAdmiralVoiceData(AdmiralVoice& voice, engine::media::AudioClipPtr clip);

}  // namespace kavro::api::types::master
