/*
 * Checks that a bundle's size ignores the iOS value: 120 there still gives 0.
 */
#include <gtest/gtest.h>

#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

TEST(BundleTest, SizeIsTheAndroidSize) {
  Bundle b;
  b.SetIosSize(120);
  EXPECT_EQ(b.Size(), 0);
  b.SetAndroidSize(35);
  EXPECT_EQ(b.Size(), 35);
}

}  // namespace
}  // namespace kavro::api::types::master
