// The fleet slot class of the player's records, written by hand in data/user/unit.h; declared
// here so that the deck's members can hold its units.
#pragma once

namespace kavro::api::types::user {
class Unit;
}  // namespace kavro::api::types::user

namespace kavro::battle_system {
class BattleUnitStatus;
}  // namespace kavro::battle_system
