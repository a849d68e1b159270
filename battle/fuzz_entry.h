// Body of the battle record fuzz target, shared with the test that replays saved inputs.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "battle/battle_serializer.h"
#include "battle/battle_test_util.h"

namespace kavro::battle_system::fuzz {

// A record either loads, saves back to the same bytes and plays on, or is no record.
inline void RunBattleRecord(std::string_view data) {
  static const bool registered = (testing::RegisterTestKinds(), true);
  (void)registered;
  static testing::FakeMaster master;
  static testing::WaveEffectRules rules;
  testing::RecordingHost host;
  auto battle = BattleSerializer::Load(data, BattleServices{&master, &host, &rules});
  if (!battle) return;
  const std::string saved = BattleSerializer::Save(*battle);
  testing::RecordingHost again;
  auto reloaded = BattleSerializer::Load(saved, BattleServices{&master, &again, &rules});
  if (!reloaded || BattleSerializer::Save(*reloaded) != saved) std::abort();
  host.battle = battle.get();
  if (!battle->EnemyFleet) battle->NextWave(testing::WaveParameter(2), testing::EnemyWave(1), 0);
  std::string trace;
  testing::PlayOut(*battle, trace);
}

}  // namespace kavro::battle_system::fuzz
