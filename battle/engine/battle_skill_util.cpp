/*
 * Thins a list of effects in one pass by sorting them into groups, then writes the groups out in
 * order. A passive and a skill effect with the same id fall into separate groups, so neither
 * displaces the other.
 */
#include "battle/engine/battle_skill_util.h"

#include <cstdint>
#include <limits>

#include "battle/engine/battle_effect.h"

namespace kavro::battle_system::BattleSkillUtil {

std::vector<BattleEffect*> DeleteDuplicate(const std::vector<BattleEffect*>& effects) {
  struct Group {
    int32_t effectId;
    bool isPassive;
    size_t kept;  // skill groups: index into effects of the member kept
    int64_t best;
    std::vector<BattleEffect*> members;  // passive groups
  };
  constexpr int64_t kNoValue = std::numeric_limits<int64_t>::min();
  std::vector<Group> groups;
  groups.reserve(effects.size());
  for (size_t i = 0; i < effects.size(); ++i) {
    BattleEffect* e = effects[i];
    Group* g = nullptr;
    for (auto& candidate : groups) {
      if (candidate.effectId == e->EffectId && candidate.isPassive == e->isPassive) {
        g = &candidate;
        break;
      }
    }
    auto raw = e->RawValue();
    // The lowest int64 stands for a missing value, so a larger stored value replaces it.
    int64_t value = raw ? *raw : kNoValue;
    if (!g) {
      groups.push_back(Group{e->EffectId, e->isPassive, i, value, {}});
      g = &groups.back();
      if (g->isPassive) g->members.push_back(e);
      continue;
    }
    if (g->isPassive) {
      g->members.push_back(e);
    } else if (value > g->best) {
      g->best = value;
      g->kept = i;
    }
  }
  std::vector<BattleEffect*> result;
  result.reserve(effects.size());
  for (auto& g : groups) {
    if (g.isPassive) {
      result.insert(result.end(), g.members.begin(), g.members.end());
    } else {
      result.push_back(effects[g.kept]);
    }
  }
  return result;
}

}  // namespace kavro::battle_system::BattleSkillUtil
