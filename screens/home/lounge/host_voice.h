// A host's voice line from the addressable content, played once on voice channel 0; nothing
// waits for it, and the load's count is handed back once the channel holds the clip.
#pragma once

#include <string>

namespace kavro::scenes::home::admiral_lounge {

void PlayHostVoice(std::string address);

}  // namespace kavro::scenes::home::admiral_lounge
