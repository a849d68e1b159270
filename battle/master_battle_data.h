#pragma once

#include <functional>
#include <memory>

#include "battle/battle_host.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "messages/grpc_array.h"

namespace kavro::battle_system {

// The engine's view of the current master data and the player's held records. Each call takes
// the tables from the sources at that moment, so a sync that replaces them applies at the next
// read. The rules of the rows are the rows' own members: the rows of a skill relation are its
// Skills (found in the data layer's current master and kept by the relation), the parameter
// values and the environment text those of the skill and passive rows.
class MasterBattleData : public IBattleMaster {
 public:
  using Source = std::function<std::shared_ptr<const api::types::master::All>()>;
  using UserSource = std::function<std::shared_ptr<const api::types::user::All>()>;
  explicit MasterBattleData(Source source, UserSource user = nullptr)
      : _source(std::move(source)), _user(std::move(user)) {}

#define KAVRO_SETTING_RATE(Name, Field, Default) int32_t Name() const override;
  KAVRO_BATTLE_TUNABLES(KAVRO_SETTING_RATE)
#undef KAVRO_SETTING_RATE
  BattleRates ReadRates() const override;
  SkillRelationRow FindSkillRelation(int32_t id) const override;
  std::vector<SkillRow> SkillRows(const api::types::master::SkillRelation& relation) const override;
  std::shared_ptr<const api::types::master::Effect> FindEffect(int32_t id) const override;
  std::shared_ptr<const api::types::master::IconType> FindIconType(int32_t id) const override;
  PassiveRow FindPassive(int32_t id) const override;
  std::vector<PassiveRow> FindPassives(const std::vector<int32_t>& ids) const override;
  std::shared_ptr<const api::types::master::Weather> FindWeather(int32_t id) const override;
  std::shared_ptr<const api::types::master::Landform> FindLandform(int32_t id) const override;
  std::shared_ptr<const api::types::master::DayPart> FindDayPart(int32_t id) const override;
  std::shared_ptr<const api::types::master::SeaLevel> FindSeaLevel(int32_t id) const override;
  int32_t SkillParam1Value(const api::types::master::Skill& skill, int32_t level, int32_t index) const override;
  int32_t SkillParam2Value(const api::types::master::Skill& skill, int32_t level, int32_t index) const override;
  int32_t PassiveParam1Value(const api::types::master::Passive& passive, int32_t level) const override;
  std::string PassiveEnvironmentNameDisplay(const api::types::master::Passive& passive) const override;
  std::optional<int32_t> SkillGrowthCharge(int32_t growthId, int32_t level) const override;
  // The admiral's battle-start lines with their full addresses (GetBattleStartVoiceList).
  std::optional<std::vector<BattleAdmiralVoice>> BattleStartVoices(int32_t admiralId) const override;
  // The badges of the first held admiral record with the id.
  std::optional<std::vector<BattleNormalBadge>> NormalBadges(int64_t userAdmiralId) const override;
  std::string WeatherName(int32_t id) const override;
  std::string LandformName(int32_t id) const override;

 private:
  const api::types::master::Setting* CurrentSetting() const;
  std::shared_ptr<const api::types::master::All> All() const { return _source ? _source() : nullptr; }
  Source _source;
  UserSource _user;
  // First places of the effect rows by id, for the tables held here.
  mutable std::shared_ptr<const api::types::master::All> _effectTables;
  mutable messages::FirstRowIndex<api::types::master::EffectId> _effectIndex;
  // Keeps the tables read last alive while a caller holds a reference into them.
  mutable std::shared_ptr<const api::types::master::All> _current;
};

}  // namespace kavro::battle_system
