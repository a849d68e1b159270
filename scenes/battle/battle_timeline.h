// The battle's timeline asset, built in code: a programmable track whose clips call the battle
// scene's operations by name, with the labels the scene jumps to.
#pragma once

#include "engine/timeline/timeline_asset.h"

namespace kavro::scenes::battle {

class BattleTimeline {
 public:
  // The four labels the scene jumps to, and the two the asset loops on.
  static constexpr const char* kWaveStart = "WaveStart";
  static constexpr const char* kTurnStart = "TurnStart";
  // The tracks of the fleet views' cues (Sortie, GoToNextTurn), bound to the two views.
  static constexpr const char* kPlayerFleetTrack = "PlayerFleet";
  static constexpr const char* kEnemyFleetTrack = "EnemyFleet";

  // Once before the first wave: OnInitialize. Each wave's start: the wave-start camera changes,
  // the battle-start announcement, the boss alert and the two cut-ins. The turn section: the
  // turn announcement, the player's strategy step (its pause holds the asset until the turn
  // driver resumes it), then the approach (the asset pauses itself just before SetDistance,
  // whose meter resumes it) and back to the turn's start. The end of a wave, of a won and of a
  // lost battle follow their labels; "ContinueLabel" leads back into the turn section.
  static engine::timeline::TimelineAssetPtr Create();
};

}  // namespace kavro::scenes::battle
