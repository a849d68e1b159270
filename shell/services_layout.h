// The client's own services, placed in the shell scene so that they live as long as it: the
// sound manager with its six channel groups, the user settings (which apply the stored volumes
// once they start) and the local notifications with their channels.
#pragma once

#include "engine/core/node.h"

namespace kavro::scenes::game {

// Channels per group: music, stream, story and battle sounds, system sounds, voices. The
// battle plays on channel 15 of its group, the music on two channels.
inline constexpr int kMusicChannels = 2;
inline constexpr int kStreamSoundChannels = 4;
inline constexpr int kStorySoundChannels = 4;
inline constexpr int kBattleSoundChannels = 16;
inline constexpr int kSystemSoundChannels = 4;
inline constexpr int kVoiceChannels = 4;

// Builds "Services" under `parent`; the sound manager starts before the settings that push
// their volumes to it.
engine::Node* BuildServices(engine::Node* parent);

}  // namespace kavro::scenes::game
