/*
 * Pins the generator's output to fixed numbers, so that a change in seeding, in the scaling of
 * draws or in the count of samples a draw consumes shows up as a mismatch. The tests depend on the
 * order of draws, since an expectation continues from the state that earlier draws left.
 */
#include "battle/battle_random.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kavro::battle_system {
namespace {

TEST(BattleRandomTest, PinnedSequences) {
  struct Case {
    int32_t seed;
    std::vector<int32_t> next;
  };
  const Case cases[] = {
      {0, {1559595546, 1755192844, 1649316166, 1198642031}},
      {1, {534011718, 237820880, 1002897798, 1657007234}},
      {42, {1434747710, 302596119, 269548474, 1122627734}},
      {-5, {726643700, 610783965, 564707973, 1342984399}},
      // The most negative seed is taken as the largest positive one.
      {-2147483647 - 1, {1559595546, 1755192844, 1649316172, 1198642031}},
      {2147483647, {1559595546, 1755192844, 1649316172, 1198642031}},
  };
  for (const auto& c : cases) {
    BattleRandom r(c.seed);
    for (int32_t expected : c.next) EXPECT_EQ(r.Next(), expected) << "seed " << c.seed;
  }
}

TEST(BattleRandomTest, DerivedDraws) {
  BattleRandom r(0);
  EXPECT_DOUBLE_EQ(r.NextDouble(), 0.72624326996795985);
  // The second sample for seed 0 is 1755192844; divided by 2147483647 it is about 0.8173, and
  // times 1000 that truncates to 817.
  EXPECT_EQ(r.Next(1000), 817);
  EXPECT_EQ(r.Next(0), 0);

  BattleRandom a(42), b(42);
  a.Next(); a.Next(); a.Next(); a.Next();
  for (int i = 0; i < 4; ++i) b.Next();
  EXPECT_EQ(a.Next(1000), 168);
  EXPECT_EQ(a.Next(-5, 7), -2);
  EXPECT_EQ(a.Next(-2000000000, 2000000000), 1448816729);  // range beyond int32: two samples
  // The large-range draw consumed two samples: b catches up after four.
  for (int i = 0; i < 4; ++i) b.Next();
  EXPECT_EQ(a.Next(), b.Next());

  EXPECT_THROW(r.Next(-1), std::out_of_range);
  EXPECT_THROW(r.Next(3, 2), std::out_of_range);
}

TEST(BattleRandomTest, StateContinuesTheSequence) {
  BattleRandom r(7);
  // A hundred draws carry both cursors past slot 55 and back to 1, so the state is copied in
  // mid-cycle.
  for (int i = 0; i < 100; ++i) r.Next();
  BattleRandom copy(r.GetState());
  for (int i = 0; i < 200; ++i) ASSERT_EQ(copy.Next(), r.Next());
  EXPECT_TRUE(BattleRandom::IsValidState(r.GetState()));

  auto bad = r.GetState();
  bad.inext = 56;
  EXPECT_FALSE(BattleRandom::IsValidState(bad));
  bad = r.GetState();
  bad.seedArray[3] = -1;
  EXPECT_FALSE(BattleRandom::IsValidState(bad));
}

}  // namespace
}  // namespace kavro::battle_system
