#pragma once

#include <memory>
#include <vector>

#include "battle/engine/battle_enums.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;
class BattleSkill;
class BattlePassive;
class BattleSkillInfo;

// Rules that skills, targeting and passives attach to the core. The defaults keep a battle
// without them playable: targets always exist, skills and passives do nothing.
class IBattleRules {
 public:
  virtual ~IBattleRules() = default;
  virtual bool ExistTargets(BattleSystem& /*battle*/, BattleUnit* /*trigger*/, const std::vector<TagType>& /*targets*/,
                            ConditionType /*condition*/, int32_t /*conditionValue*/) {
    return true;
  }
  virtual std::shared_ptr<BattleSkillInfo> ActivateSkill(BattleSystem& /*battle*/, BattleSkill& /*skill*/) {
    return nullptr;
  }
  virtual void ActivatePassive(BattleSystem& /*battle*/, BattlePassive& /*passive*/, BattleUnit* /*owner*/) {}
};

}  // namespace kavro::battle_system
