#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::battle_system {

struct BattleAdmiralVoice {
  std::string FileName;
  std::string Text;
};

struct BattleNormalBadge {
  int32_t Id = 0;
  int32_t Level = 0;
};

class IBattleMaster;

// The server tunables one attack reads.
struct BattleRates {
  int32_t BaseHitRate = 200;
  int32_t CriticalRate = 50;
  int32_t CriticalLukRate = 15;
  int32_t CriticalDamageRate = 1500;
  int32_t ResistRate = 900;
  int32_t WeakRate = 1200;
  int32_t AttributeRate = 100;
  int32_t MinimumDamage = 1;
  static BattleRates Read(const IBattleMaster& master);
};

// Master and user data the engine reads. The production implementation reads the current
// master tables at each call; nothing here is cached by the engine.
class IBattleMaster {
 public:
  virtual ~IBattleMaster() = default;

  // Server tunables with their documented defaults.
  virtual int32_t BattleBaseHitRate() const { return 200; }
  virtual int32_t BattleCriticalRate() const { return 50; }
  virtual int32_t BattleCriticalLukRate() const { return 15; }
  virtual int32_t BattleCriticalDamageRate() const { return 1500; }
  virtual int32_t BattleResistRate() const { return 900; }
  virtual int32_t BattleWeakRate() const { return 1200; }
  virtual int32_t BattleAttributeRate() const { return 100; }
  virtual int32_t BattleMinimumDamage() const { return 1; }
  // All eight at once; implementations may fetch the table once for them.
  virtual BattleRates ReadRates() const;

  // Name and description of a master skill relation, or none.
  struct SkillText {
    std::string Name;
    std::string Description;
  };
  virtual std::optional<SkillText> FindSkill(int32_t /*skillId*/) const { return std::nullopt; }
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
};

}  // namespace kavro::battle_system
