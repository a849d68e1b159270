// The condition rows' binding paths: each unit's "DisplayEffects" and "IsShowExpandButton" under
// "Scene.BattleSystem", for the six units of both fleets.
#pragma once

namespace kavro::controls::battleui {

// Notifies (not strictly) the player fleet's six "DisplayEffects" paths, then its six
// "IsShowExpandButton" paths, then the same twelve of the enemy fleet.
void NotifyConditionPaths();

}  // namespace kavro::controls::battleui
