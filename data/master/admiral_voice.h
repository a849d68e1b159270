// AdmiralVoice.GetVoiceRecord(): the player's voice record of a line (a user message, which the
// master message layer does not know). The line's loaded clip is framework/admiral_voice_clip.h.
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

// A new record with the line's type and number.
std::shared_ptr<user::VoiceRecord> GetVoiceRecord(const AdmiralVoice& voice);

}  // namespace kavro::api::types::master
