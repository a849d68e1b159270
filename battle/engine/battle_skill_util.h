#pragma once

#include <vector>

namespace kavro::battle_system {

class BattleEffect;

namespace BattleSkillUtil {

// Keeps every passive of an effect id but only the strongest skill effect of it: the first whose
// stored value is the largest. Groups come in the order of their first member. An effect without
// a value loses to any with one.
std::vector<BattleEffect*> DeleteDuplicate(const std::vector<BattleEffect*>& effects);

}  // namespace BattleSkillUtil
}  // namespace kavro::battle_system
