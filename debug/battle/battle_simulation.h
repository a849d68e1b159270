// The battle simulation scene "BattleTest": one of the player's decks against the test waves
// of a master stage, played by the battle rules alone inside the screen's load step, with both
// fleets' skills used as soon as they are charged. Its output is the battle log and a line per
// wave.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_host.h"
#include "battle/master_battle_data.h"
#include "framework/scene_behaviour.h"

namespace kavro::battle_system {
class BattleSystem;
}

namespace kavro::battle_system::test {

class BattleTest : public core::SceneBehaviour {
 public:
  static constexpr const char* kSceneName = "BattleTest";
  static constexpr int32_t kTurnLimit = 100;

  int32_t StageId = 15;
  int32_t DeckId = 1;

  BattleTest();
  ~BattleTest() override;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;

  // The battle of the last load (none before or when nothing was played).
  const std::shared_ptr<BattleSystem>& Battle() const { return _battle; }
  // One line per wave played: its number, master id, turns and both fleets' hit points.
  const std::vector<std::string>& WaveLines() const { return _waveLines; }
  // The seed of each run; tests fix it.
  static std::function<int32_t()>& SeedSource();

 private:
  // The engine's host here: the debug panel's log and invincibility, no resume record and no
  // tutorial floor.
  class Host : public IBattleHost {
   public:
    bool IsInvincible() const override;
    bool BattleLogEnabled() const override;
    void AddBattleLog(std::string_view text) override;
  };

  // Plays at most kTurnLimit turns of the current wave; the turns played.
  int32_t PlayWave();
  static void Fire(BattleFleet& attackers, BattleFleet& defenders);

  MasterBattleData _master;
  Host _host;
  std::shared_ptr<BattleSystem> _battle;
  std::vector<std::string> _waveLines;
};

// Registers the scene with its one-object layout.
void RegisterBattleTestScene();

}  // namespace kavro::battle_system::test
