/*
 * Reads server settings, which are stored as text by name, and turns them into numbers or strings
 * with a default to fall back on. The typed readers look up the key and then parse the text, and
 * the named tunables are built on GetInt. The registration function publishes those tunables under
 * string names.
 */
#include "base/parse.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

// One default covers both a missing key and text that does not parse, so callers cannot tell the
// two apart. Values are not clamped: "-5" gives -5, while "2147483648" is out of range and gives
// the default.
int32_t Setting::GetInt(const std::string& name, int32_t defaultValue) const {
  auto it = Items().find(name);
  if (it == Items().end()) return defaultValue;
  return base::TryParseInt32(it->second).value_or(defaultValue);
}

float Setting::GetFloat(const std::string& name, float defaultValue) const {
  auto it = Items().find(name);
  if (it == Items().end()) return defaultValue;
  // Text such as "x" ends here with the default, the same as a missing key.
  return base::TryParseFloat(it->second).value_or(defaultValue);
}

std::string Setting::GetString(const std::string& name, std::string defaultValue) const {
  auto it = Items().find(name);
  // An empty stored value counts as present and wins over the default.
  return it == Items().end() ? defaultValue : it->second;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// Only the tunables without parameters are published; GetInt, GetFloat and GetString need a key
// and are left out.
void RegisterSettingMembers() {
  using T = master::Setting;
  r::Register<T>("kavro.api.types.master.Setting")
      .Property("EnemyHpScale", &T::EnemyHpScale)
      .Property("EnemyAtkScale", &T::EnemyAtkScale)
      .Property("EnemyDefScale", &T::EnemyDefScale)
      .Property("BattleCriticalRate", &T::BattleCriticalRate)
      .Property("BattleCriticalLukRate", &T::BattleCriticalLukRate)
      .Property("BattleCriticalDamageRate", &T::BattleCriticalDamageRate)
      .Property("BattleBaseHitRate", &T::BattleBaseHitRate)
      .Property("BattleMinimumDamage", &T::BattleMinimumDamage)
      .Property("BattleResistRate", &T::BattleResistRate)
      .Property("BattleWeakRate", &T::BattleWeakRate)
      .Property("BattleAttributeRate", &T::BattleAttributeRate)
      .Property("AdmiralGrowthVeryEarlyCoeff", &T::AdmiralGrowthVeryEarlyCoeff)
      .Property("AdmiralGrowthEarlyCoeff", &T::AdmiralGrowthEarlyCoeff)
      .Property("AdmiralGrowthLateCoeff", &T::AdmiralGrowthLateCoeff)
      .Property("AdmiralGrowthVeryLateCoeff", &T::AdmiralGrowthVeryLateCoeff)
      .Property("BattlearkGrowthVeryEarlyCoeff", &T::BattlearkGrowthVeryEarlyCoeff)
      .Property("BattlearkGrowthEarlyCoeff", &T::BattlearkGrowthEarlyCoeff)
      .Property("BattlearkGrowthLateCoeff", &T::BattlearkGrowthLateCoeff)
      .Property("BattlearkGrowthVeryLateCoeff", &T::BattlearkGrowthVeryLateCoeff);
}

}  // namespace kavro::data::member_registration
