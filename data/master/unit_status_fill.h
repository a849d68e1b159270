// The parts of a battle unit status that come from a master admiral and battleark, shared by the
// computer units (wave enemies, NPCs, enemies) and the player's fleet slots.
#pragma once

#include <cstdint>

#include "data/battle_unit_status.h"
#include "data/master/admiral_colors.h"
#include "kavro/types/master.msg.h"

namespace kavro::data::unit_status {

// An RGBA byte colour as the battle's colour (each byte divided by 255).
battle_system::BattleColor ToBattleColor(Color32 c);
// Admiral name without the armament mark, image id, voice address, colours, image colour, the
// tags (type, sex, faction, fleet, maker in this order) and the attribute.
void FillAdmiralLooks(battle_system::BattleUnitStatus& s, const api::types::master::Admiral& a);
// The battle-start voices and the voice paths of the seven battle voice kinds, in order.
void FillAdmiralVoices(battle_system::BattleUnitStatus& s, const api::types::master::Admiral& a);
// The battleark's ship type tags and fire type.
void FillShip(battle_system::BattleUnitStatus& s, const api::types::master::Battleark& b);
// Looks, voices, sex tags, the battleark's image id and ship, the admiral level and rarity.
void FillShared(battle_system::BattleUnitStatus& s, const api::types::master::Admiral& a,
                const api::types::master::Battleark& b, int32_t admiralLevel);

}  // namespace kavro::data::unit_status
