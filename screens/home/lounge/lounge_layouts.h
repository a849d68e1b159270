// The lounge's three screens, laid out in code, and their timelines: the lounge, the tarot room
// and the tarot card effect.
#pragma once

#include "engine/timeline/timeline_asset.h"

namespace kavro::scenes::home::admiral_lounge {

// Registers "AdmiralLounge", "KavroRoom" and "TarotEffect".
void RegisterLoungeScenes();

namespace tarot {

// The card numbers the effect's board lays out: 0 to kBoardCards - 1.
inline constexpr int kBoardCards = 22;
// The face-down cards of the pick.
inline constexpr int kChoiceCards = 3;

// The room's visit: the opening part, and from "TarotEnd" the closing part.
engine::timeline::TimelineAssetPtr KavroRoomTimeline();
// The effect: the pick, the reveal, the pages, the reward, the board and the completion; or the
// board alone when viewing.
engine::timeline::TimelineAssetPtr TarotEffectTimeline();

}  // namespace tarot

}  // namespace kavro::scenes::home::admiral_lounge
