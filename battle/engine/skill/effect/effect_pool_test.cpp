/*
 * Exercises the per-thread block lists through Allocate, Deallocate and Kept: reuse by size, the
 * heap path for large blocks and the cap on kept blocks.
 */
#include "battle/engine/skill/effect/effect_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavro::battle_system {
namespace {

TEST(EffectPoolTest, FreedBlocksServeTheNextAllocationsOfTheirSize) {
  // The lists outlive a single test on the same thread, so counts are compared with this starting
  // value.
  const size_t before = EffectPool::Kept(200);
  void* a = EffectPool::Allocate(200);
  void* b = EffectPool::Allocate(200);
  EffectPool::Deallocate(a, 200);
  EffectPool::Deallocate(b, 200);
  EXPECT_EQ(EffectPool::Kept(200), before + 2);
  // Sizes of one granule share the blocks; the last freed comes first.
  EXPECT_EQ(EffectPool::Allocate(193), b);
  // 193, 200 and 208 bytes each round up to 13 granules of 16, so they draw on one list.
  EXPECT_EQ(EffectPool::Allocate(208), a);
  EXPECT_EQ(EffectPool::Kept(200), before);
  EffectPool::Deallocate(a, 200);
  EffectPool::Deallocate(b, 200);

  // Large blocks are the heap's.
  void* large = EffectPool::Allocate(4096);
  EffectPool::Deallocate(large, 4096);
  EXPECT_EQ(EffectPool::Kept(4096), 0u);
  EffectPool::Deallocate(nullptr, 64);
}

TEST(EffectPoolTest, AThreadKeepsABoundedNumberOfBlocks) {
  std::vector<void*> blocks;
  for (int i = 0; i < 3000; ++i) blocks.push_back(EffectPool::Allocate(48));
  for (void* block : blocks) EffectPool::Deallocate(block, 48);
  EXPECT_EQ(EffectPool::Kept(48), 1024u);
  std::vector<void*> again;
  // The first 1024 requests empty the list; the other 76 come from the heap.
  for (int i = 0; i < 1100; ++i) again.push_back(EffectPool::Allocate(48));
  EXPECT_EQ(EffectPool::Kept(48), 0u);
  for (void* block : again) EffectPool::Deallocate(block, 48);
}

}  // namespace
}  // namespace kavro::battle_system
