// Engine reflection of the battle's display properties, so that the layouts' binding paths
// ("BattleSystem.PlayerFleet.HpDisplay") reach them by name.
#pragma once

namespace kavro::battle_system {

// Idempotent; called at boot and by tests that bind through the battle.
void RegisterBattleReflection();

}  // namespace kavro::battle_system
