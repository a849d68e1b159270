#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle_unit_status.h"
#include "engine/task/task.h"
#include "kavro/types/master.msg_fwd.h"

namespace kavro::battle_system {

class IBattleMaster;

// The server tunables one attack reads, listed once: the setting's name, its field here and its
// documented default. X(Name, Field, Default) for each.
#define KAVRO_BATTLE_TUNABLES(X)                        \
  X(BattleBaseHitRate, BaseHitRate, 200)                \
  X(BattleCriticalRate, CriticalRate, 50)               \
  X(BattleCriticalLukRate, CriticalLukRate, 15)         \
  X(BattleCriticalDamageRate, CriticalDamageRate, 1500) \
  X(BattleResistRate, ResistRate, 900)                  \
  X(BattleWeakRate, WeakRate, 1200)                     \
  X(BattleAttributeRate, AttributeRate, 100)            \
  X(BattleMinimumDamage, MinimumDamage, 1)

struct BattleRates {
#define KAVRO_RATE_FIELD(Name, Field, Default) int32_t Field = Default;
  KAVRO_BATTLE_TUNABLES(KAVRO_RATE_FIELD)
#undef KAVRO_RATE_FIELD
  static BattleRates Read(const IBattleMaster& master);
};

// Master and user data the engine reads. The production implementation reads the current
// master tables at each call; nothing here is cached by the engine.
class IBattleMaster {
 public:
  virtual ~IBattleMaster() = default;

  // Server tunables with their documented defaults.
#define KAVRO_RATE_DEFAULT(Name, Field, Default) \
  virtual int32_t Name() const { return Default; }
  KAVRO_BATTLE_TUNABLES(KAVRO_RATE_DEFAULT)
#undef KAVRO_RATE_DEFAULT
  // All eight at once; implementations may fetch the table once for them.
  virtual BattleRates ReadRates() const;

  // Master rows, shared and never copied: a row held by the battle survives a master sync.
  // Each answers the first row with the id, or null.
  using SkillRelationRow = std::shared_ptr<const api::types::master::SkillRelation>;
  using SkillRow = std::shared_ptr<const api::types::master::Skill>;
  using PassiveRow = std::shared_ptr<const api::types::master::Passive>;
  virtual SkillRelationRow FindSkillRelation(int32_t /*id*/) const { return nullptr; }
  // The rows of a skill relation, in its list order.
  virtual std::vector<SkillRow> SkillRows(const api::types::master::SkillRelation& /*relation*/) const { return {}; }
  virtual std::shared_ptr<const api::types::master::Effect> FindEffect(int32_t /*id*/) const { return nullptr; }
  virtual std::shared_ptr<const api::types::master::IconType> FindIconType(int32_t /*id*/) const { return nullptr; }
  virtual PassiveRow FindPassive(int32_t /*id*/) const { return nullptr; }
  // Every passive whose id is listed, in master order.
  virtual std::vector<PassiveRow> FindPassives(const std::vector<int32_t>& /*ids*/) const { return {}; }
  virtual std::shared_ptr<const api::types::master::Weather> FindWeather(int32_t /*id*/) const { return nullptr; }
  virtual std::shared_ptr<const api::types::master::Landform> FindLandform(int32_t /*id*/) const { return nullptr; }
  virtual std::shared_ptr<const api::types::master::DayPart> FindDayPart(int32_t /*id*/) const { return nullptr; }
  virtual std::shared_ptr<const api::types::master::SeaLevel> FindSeaLevel(int32_t /*id*/) const { return nullptr; }
  // Parameters of a skill row at a level and slot index, of a passive at a level.
  virtual int32_t SkillParam1Value(const api::types::master::Skill& skill, int32_t level, int32_t index) const;
  virtual int32_t SkillParam2Value(const api::types::master::Skill& skill, int32_t level, int32_t index) const;
  virtual int32_t PassiveParam1Value(const api::types::master::Passive& passive, int32_t level) const;
  // The environment names of a passive's second target list ("" when there is no such text).
  virtual std::string PassiveEnvironmentNameDisplay(const api::types::master::Passive& /*passive*/) const {
    return {};
  }
  // Per-turn gauge charge of a skill growth row at a level, or none when the row is missing.
  virtual std::optional<int32_t> SkillGrowthCharge(int32_t /*growthId*/, int32_t /*level*/) const {
    return std::nullopt;
  }
  // Battle-start voices of a master admiral, or none when no such admiral exists.
  virtual std::optional<std::vector<BattleAdmiralVoice>> BattleStartVoices(int32_t /*admiralId*/) const {
    return std::nullopt;
  }
  // Normal badges of the player's admiral record, or none when the record is missing.
  virtual std::optional<std::vector<BattleNormalBadge>> NormalBadges(int64_t /*userAdmiralId*/) const {
    return std::nullopt;
  }
  // Names of the environment rows, empty when missing.
  virtual std::string WeatherName(int32_t /*id*/) const { return {}; }
  virtual std::string LandformName(int32_t /*id*/) const { return {}; }
};

class BattleFleet;
class BattleSkillInfo;

// What the battle scene does for the engine: the resume record, bindings, the debug panel and
// the stage rules. Tests fake it.
class IBattleHost {
 public:
  virtual ~IBattleHost() = default;

  // The stage being played is the tutorial battle.
  virtual bool IsTutorialStage() const { return false; }
  // The debug invincibility switch.
  virtual bool IsInvincible() const { return false; }
  // The debug battle log; lines are only formatted while it is enabled.
  virtual bool BattleLogEnabled() const { return true; }
  virtual void AddBattleLog(std::string_view /*text*/) {}
  virtual void LogWarning(std::string_view /*text*/) {}
  virtual void Notify(std::string_view /*path*/) {}

  // Resume record: append a finished wave's turn count, clear the continue flag, write the
  // record under "LastBattle".
  virtual void AppendWaveTurn(int32_t /*turn*/) {}
  virtual void ClearContinue() {}
  virtual void SaveRecord() {}

  // Strategy steps. The fleet view swaps the rows and completes when its units have moved; the
  // default swaps at once.
  virtual engine::Task<void> SwapOrder(BattleFleet& fleet);
  // Queues the presentation of an activated skill, with the admiral for the cut-in or none.
  virtual engine::Task<void> SetSkillEffect(std::optional<int32_t> /*admiralId*/,
                                            std::shared_ptr<BattleSkillInfo> /*info*/, bool /*momentarilyStart*/) {
    return engine::CompletedTask();
  }
  // Plays the queued presentations.
  virtual engine::Task<void> StartSkillEffect() { return engine::CompletedTask(); }
  // The skill-effect controller's flag, set while a strategy phase runs.
  virtual void SetEffecting(bool /*effecting*/) {}
  // A beaten side: the strategy panel hides its maximum hit points.
  virtual void HideMaxHp(bool /*isPlayer*/) {}
};

}  // namespace kavro::battle_system
