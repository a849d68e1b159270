/*
 * Checks the encoded size of a small message.
 */
#include "messages/wire.h"

#include <gtest/gtest.h>

#include "kavro_test.msg.h"

namespace kavro::messages {
namespace {

TEST(WireTest, Smoke) {
  kavro::test::Scalars s;
  s.SetI32(-1);
  // Sign-extended, -1 takes ten bytes, plus one for the tag.
  EXPECT_EQ(s.ToBytes().size(), 11u);
}

}  // namespace
}  // namespace kavro::messages
