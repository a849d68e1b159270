/*
 * Counts calls through a captured counter to show that Cleanup runs once on a plain scope end and
 * on a throw, and not after Cancel.
 */
#include "base/cleanup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace base {
namespace {

TEST(CleanupTest, RunsOnEveryWayOutUnlessCancelled) {
  int runs = 0;
  { Cleanup c([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(
      {
        Cleanup c([&] { ++runs; });
        throw std::runtime_error("out");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);
  {
    Cleanup c([&] { ++runs; });
    c.Cancel();
  }
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace base
