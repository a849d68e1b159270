// Replays the saved inputs of the wire fuzz target.
#include <gtest/gtest.h>

#include "messages/fuzz_entry.h"
#include "testing/fuzz_replay.h"

namespace kavro::messages {
namespace {

TEST(WireFuzzInputsTest, SavedInputsRoundTrip) {
  EXPECT_GT(kavro::testing::ReplayFuzzInputs("wire_fuzz", fuzz::RunWireRoundTrip), 0);
}

}  // namespace
}  // namespace kavro::messages
