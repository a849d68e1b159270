#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kavro::battle_system {

class BattleEffect;
class BattleUnit;
class BattleSkill;
class BattlePassive;

// What one activation did: per created effect, the units it targeted (in creation order).
class BattleSkillInfo {
 public:
  std::shared_ptr<BattleUnit> Trigger;
  std::vector<std::pair<std::shared_ptr<BattleEffect>, std::vector<std::shared_ptr<BattleUnit>>>> Effects;
  BattleSkill* Skill = nullptr;

  std::string ToString() const;
};

class BattlePassiveInfo {
 public:
  std::shared_ptr<BattleUnit> Trigger;
  std::vector<std::pair<std::shared_ptr<BattleEffect>, std::vector<std::shared_ptr<BattleUnit>>>> Effects;
  BattlePassive* Passive = nullptr;
  // Passive name as logged.
  std::string PassiveName;

  std::string ToString() const;
};

}  // namespace kavro::battle_system
