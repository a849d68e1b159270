// Replays the saved inputs of the battle record fuzz target.
#include <gtest/gtest.h>

#include "battle/fuzz_entry.h"
#include "testing/fuzz_replay.h"

namespace kavro::battle_system {
namespace {

TEST(BattleRecordFuzzInputsTest, SavedInputsLoadOrAreRefused) {
  EXPECT_GT(kavro::testing::ReplayFuzzInputs("battle_record_fuzz", fuzz::RunBattleRecord), 0);
}

TEST(BattleRecordFuzzInputsTest, AShotCountNoShipHasIsNoRecord) {
  testing::RegisterTestKinds();
  testing::FakeMaster master;
  testing::FakeHost host;
  const BattleServices services{&master, &host, nullptr};
  // A saved battle loads; the same battle with a unit given billions of shots does not.
  EXPECT_NE(BattleSerializer::Load(kavro::testing::FuzzInput("corpus/battle_record_fuzz/record_0"), services), nullptr);
  const std::string tampered = kavro::testing::FuzzInput("regressions/battle_record_fuzz/attack_count_overflow");
  ASSERT_FALSE(tampered.empty());
  EXPECT_EQ(BattleSerializer::Load(tampered, services), nullptr);
}

}  // namespace
}  // namespace kavro::battle_system
