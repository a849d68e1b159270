// The strategy phases of a turn.
#include "battle/battle_system.h"
#include "battle/skill/battle_skill_info.h"

namespace kavro::battle_system {

namespace {
// Holds the skill-effect controller's flag for the phase and clears it on every way out.
class EffectingScope {
 public:
  explicit EffectingScope(IBattleHost& host) : _host(host) { _host.SetEffecting(true); }
  ~EffectingScope() { _host.SetEffecting(false); }
  EffectingScope(const EffectingScope&) = delete;
  EffectingScope& operator=(const EffectingScope&) = delete;

 private:
  IBattleHost& _host;
};
}  // namespace

// Turns count from 1, so turn 2 reads list 1; a turn below 1 reads list 0.
std::optional<size_t> BattleSystem::PatternIndex() {
  if (EnemyPattern.empty()) return std::nullopt;
  const int64_t n = static_cast<int64_t>(EnemyPattern.size());
  const int64_t t = Turn;
  if (t - 1 < n) return static_cast<size_t>(t - 1 < 0 ? 0 : t - 1);
  // Checked before the modulo: an offset of n or more would divide by zero or leave the list.
  if (PatternRepeatOffset < 0 || PatternRepeatOffset > n - 1) {
    _host->LogWarning("PatternRepeatの値が不正です。");
    return static_cast<size_t>(n - 1);
  }
  const int64_t offset = PatternRepeatOffset;
  // With 3 lists and offset 1, turns 4, 5 and 6 give 1, 2 and 1: list 0 is not played again.
  return static_cast<size_t>(offset + (t - 1 - n) % (n - offset));
}

engine::Task<void> BattleSystem::EnemyStrategy() {
  EnemyNextTurn();
  // The scope lives in the coroutine frame, so the flag stays set while a step is suspended.
  EffectingScope effecting(*_host);
  if (auto index = PatternIndex()) {
    // Copied because the battle's pattern may change while a step is awaited.
    const std::vector<StageWavePattern> entries = EnemyPattern[*index];
    for (StageWavePattern entry : entries) {
      const int32_t v = static_cast<int32_t>(entry);
      if (entry == StageWavePattern::Swap) {
        if (EnemyFleet) co_await _host->SwapOrder(*EnemyFleet);
        continue;
      }
      if (v < 1 || v > 12 || !EnemyFleet) continue;
      // Values 1 to 6 mean the first skill of places 0 to 5, and 7 to 12 the second. So 8 is place
      // 1, slot 1.
      const size_t place = static_cast<size_t>((v - 1) % 6);
      if (place >= EnemyFleet->Units.size()) continue;
      auto unit = EnemyFleet->Units[place];
      auto info = unit->Skill(v <= 6 ? 0 : 1);
      if (info) co_await _host->SetSkillEffect(std::nullopt, info, true);
    }
  }
  co_await _host->StartSkillEffect();
}

engine::Task<void> BattleSystem::AutoStrategy() {
  EffectingScope effecting(*_host);
  if (Turn % 2 == 0) co_await _host->SwapOrder(*PlayerFleet);
  // The copied pointers keep the list and its units alive across the awaits.
  const auto units = PlayerFleet->Units;
  for (const auto& unit : units) {
    std::shared_ptr<BattleSkillInfo> info;
    // Each unit queues at most one skill; slot 1 is tried only when slot 0 is missing or not
    // activatable.
    if (unit->Skills[0] && unit->Skills[0]->IsActivatable()) {
      info = unit->Skill(0);
    } else if (unit->Skills[1] && unit->Skills[1]->IsActivatable()) {
      info = unit->Skill(1);
    }
    if (info) co_await _host->SetSkillEffect(unit->Status->AdmiralId, info, true);
  }
  co_await _host->StartSkillEffect();
}

}  // namespace kavro::battle_system
