/*
 * Defines how attack records are copied and moved, and renders attack, skill and passive records
 * as text. The skill and passive forms share one helper for their effect lists. Absent units,
 * skills and effects print as empty names, so partly filled records can be printed.
 */
#include "battle/battle_attack_info.h"

#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "battle/skill/battle_skill_info.h"

namespace kavro::battle_system {

// Assignment copies first and the reset follows; in the other order the assignment could overwrite
// the zero.
BattleAttackInfo::BattleAttackInfo(const BattleAttackInfo& other) {
  *this = other;
  delayMilliSecondHit = 0;
}

// Being noexcept lets std::vector move elements when it grows. delayMilliSecondHit is not taken
// from `other`, so a new field must be added to this list by hand.
BattleAttackInfo::BattleAttackInfo(BattleAttackInfo&& other) noexcept
    : Attacker(std::move(other.Attacker)),
      Defender(std::move(other.Defender)),
      Damage(other.Damage),
      PopUpDamage(other.PopUpDamage),
      Index(other.Index),
      Count(other.Count),
      delayMilliSecond(other.delayMilliSecond),
      Hit(other.Hit),
      Resist(other.Resist),
      Weak(other.Weak),
      Miss(other.Miss),
      Critical(other.Critical),
      isStartFireAnimation(other.isStartFireAnimation),
      isStartHitAnimation(other.isStartHitAnimation),
      isFirstHalf(other.isFirstHalf),
      isSkill(other.isSkill),
      isEndHitAnimation(other.isEndHitAnimation) {}

std::string BattleAttackInfo::ToString() const {
  std::string s = (Attacker ? Attacker->Name() : std::string()) + "->" + (Defender ? Defender->Name() : std::string());
  // Index counts from 0 and is shown from 1: Index 0 with Count 3 gives "(1/3)".
  const std::string counter = " (" + std::to_string(Index + 1) + "/" + std::to_string(Count) + ") ";
  if (Miss) {
    s += " [Miss]" + counter;
  } else {
    s += " [Hit] " + std::to_string(Damage) + counter;
    if (Critical) s += "Critical";
  }
  if (isSkill) s += " Skill";
  return s;
}

namespace {
// One line per effect, with a comma after every target, the last included: "X => A,B,".
std::string EffectLines(
    const std::vector<std::pair<std::shared_ptr<BattleEffect>, std::vector<std::shared_ptr<BattleUnit>>>>& effects) {
  std::string s;
  for (const auto& [effect, targets] : effects) {
    s += (effect ? effect->Name.get() : std::string()) + " => ";
    for (const auto& unit : targets) s += (unit ? unit->Name() : std::string()) + ",";
    s += "\n";
  }
  return s;
}
}  // namespace

std::string BattleSkillInfo::ToString() const {
  return "[Skill] " + (Skill ? Skill->Name : std::string()) + " (" + (Trigger ? Trigger->Name() : std::string()) +
         ")\n" + EffectLines(Effects);
}

std::string BattlePassiveInfo::ToString() const {
  return "[Passive] " + PassiveName + " (" + (Trigger ? Trigger->Name() : std::string()) + ")\n" +
         EffectLines(Effects);
}

}  // namespace kavro::battle_system
