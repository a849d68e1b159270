/*
 * Default behaviour for the master and host interfaces: parameters come straight from the row,
 * ignoring level and index.
 */
#include "battle/battle_host.h"

#include "battle/battle_fleet.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system {

// Without the master rules a parameter reads its level-1 value.
int32_t IBattleMaster::SkillParam1Value(const api::types::master::Skill& skill, int32_t, int32_t) const {
  return skill.Params1MinValue();
}
int32_t IBattleMaster::SkillParam2Value(const api::types::master::Skill& skill, int32_t, int32_t) const {
  return skill.Params2MinValue();
}
int32_t IBattleMaster::PassiveParam1Value(const api::types::master::Passive& passive, int32_t) const {
  return passive.Params1Value();
}

engine::Task<void> IBattleHost::SwapOrder(BattleFleet& fleet) {
  // The swap is complete before the task is returned, so positions have changed even before the
  // caller awaits it.
  fleet.SwapOrder();
  return engine::CompletedTask();
}

}  // namespace kavro::battle_system
