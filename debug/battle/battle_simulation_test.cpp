// The battle simulation scene against the devserver's player and master data, opened through
// the navigator: its waves, turn cap, stop on the player's defeat, the log and its refusals.
#include "debug/battle/battle_simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "debug/battle/battle_debug.h"
#include "engine/ui/controls.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene_test_support.h"

namespace kavro::battle_system::test {
namespace {

using Hooks = scenes::battle::BattleDebug;

class BattleSimulationTest : public scenes::battle::testing::BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    BattleTest::SeedSource() = [] { return 4242; };
  }
  void TearDown() override {
    BattleTest::SeedSource() = [] { return BattleSystem::DrawSeed(); };
    BattleSceneTest::TearDown();
  }
  // Opens a simulation of `stage` with `deck` (leaving an open one for the home screen first);
  // its behaviour once loaded.
  BattleTest* Simulate(int stage, int deck = 1) {
    static int stageId = 0;
    static int deckId = 0;
    stageId = stage;
    deckId = deck;
    if (!registered) {
      engine::SceneManager::RegisterScene(BattleTest::kSceneName, [](engine::Scene&) {
        auto* test = engine::Node::Create(BattleTest::kSceneName)->AddComponent<BattleTest>();
        test->StageId = stageId;
        test->DeckId = deckId;
      });
      registered = true;
    }
    if (Current() == BattleTest::kSceneName) {
      Run(core::GameManager::ChangeScene("Home"));
      Settle();
    }
    Run(core::GameManager::ChangeScene(BattleTest::kSceneName));
    Settle();
    if (Current() != BattleTest::kSceneName) ADD_FAILURE() << "at " << Current();
    return Current() == BattleTest::kSceneName ? found<BattleTest>(BattleTest::kSceneName) : nullptr;
  }
  template <class T>
  static T* found(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    for (engine::Node* node : scene ? scene->RootNodes() : std::vector<engine::Node*>{}) {
      if (auto* c = node->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog) out.push_back(r.name);
    }
    return out;
  }
  static bool Logged(const std::string& text) {
    const auto all = Errors();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  static int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  bool registered = false;
};

TEST_F(BattleSimulationTest, PlaysTheDeckAgainstEachTestWaveWithTheLogAndNoResumeRecord) {
  EXPECT_EQ(BattleTest().StageId, 15);
  EXPECT_EQ(BattleTest().DeckId, 1);
  base::LogCapture capture;
  BattleTest* test = Simulate(101);
  ASSERT_NE(test, nullptr) << Current();
  ASSERT_EQ(test->WaveLines().size(), 2u);
  EXPECT_EQ(test->WaveLines()[0].rfind("wave 1 (1001): ", 0), 0u) << test->WaveLines()[0];
  EXPECT_EQ(test->WaveLines()[1].rfind("wave 2 (1002): ", 0), 0u) << test->WaveLines()[1];
  EXPECT_TRUE(test->Battle()->EnemyFleet->IsDead());
  EXPECT_EQ(test->Battle()->Wave, 2);
  // The engine's headers and every shot went to the log; the run printed it and its waves.
  const std::string& log = Hooks::BattleLog();
  EXPECT_EQ(Occurrences(log, "======Wave"), 2);
  EXPECT_GE(Occurrences(log, "======Turn"), 4);
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, "BattleTest: wave 2 (1002): "));
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, "======Wave1開始"));
  // Nothing was sent to the server and no resume record was written.
  EXPECT_TRUE(Sent("ActionBattleStart").empty());
  EXPECT_FALSE(SaveManager::ExistBattleData("LastBattle"));
  // The same seed plays the same battle.
  const std::vector<std::string> first = test->WaveLines();
  BattleTest* again = Simulate(101);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->WaveLines(), first);
}

TEST_F(BattleSimulationTest, InvincibilityRunsEveryWaveToItsTurnLimit) {
  // The panel beside the screens, in the shell's scene.
  engine::Node* shell = engine::SceneManager::GetSceneByName("Game")->RootNodes().front();
  auto* panel = scenes::kavro_debug::BuildBattleDebugPanel(engine::Node::Create("KavroDebug", shell));
  engine::MainLoop::Tick(0.016);
  panel->InvincibleToggle->SetIsOn(true);
  ASSERT_EQ(scenes::kavro_debug::BattleDebug::Instance(), panel);
  ASSERT_TRUE(Hooks::IsInvincible());
  base::LogCapture capture;
  BattleTest* test = Simulate(101);
  ASSERT_NE(test, nullptr);
  ASSERT_EQ(test->WaveLines().size(), 2u);
  for (const auto& line : test->WaveLines()) EXPECT_NE(line.find(": 100 turns,"), std::string::npos) << line;
  // A hundred turns charge every gauge: charged skills were used and the printed log holds
  // their shots.
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, " Skill"));
  EXPECT_EQ(test->Battle()->PlayerFleet->Hp, test->Battle()->PlayerFleet->MaxHp);
  EXPECT_EQ(test->Battle()->EnemyFleet->Hp, test->Battle()->EnemyFleet->MaxHp);
}

TEST_F(BattleSimulationTest, ABeatenPlayerEndsTheTestBeforeTheLaterWaves) {
  // The first wave's enemies hit a thousand times harder.
  for (const auto& wave : api::DataManager::Master()->StageWaves()->Items()) {
    if (wave->Id() == 1001) wave->SetAtk(1000000);
  }
  BattleTest* test = Simulate(101);
  ASSERT_NE(test, nullptr);
  ASSERT_EQ(test->WaveLines().size(), 1u);
  EXPECT_TRUE(test->Battle()->PlayerFleet->IsDead());
  EXPECT_EQ(test->Battle()->Wave, 1);
}

TEST_F(BattleSimulationTest, AMissingStageDeckOrWaveIsLoggedAndPlaysNothing) {
  struct Case {
    int stage;
    int deck;
    const char* error;
  };
  const Case cases[] = {{9999, 1, "Stage Error"}, {101, 99, "Deck Error"}, {103, 1, "ウェーブが一つもない"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    engine::platform::AnalyticsSink::Clear();
    BattleTest* test = Simulate(c.stage, c.deck);
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(Logged(c.error));
    EXPECT_TRUE(test->WaveLines().empty());
  }
}

}  // namespace
}  // namespace kavro::battle_system::test
