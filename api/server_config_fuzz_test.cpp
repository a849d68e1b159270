// Replays the saved inputs of the server configuration fuzz target.
#include <gtest/gtest.h>

#include "api/fuzz_entry.h"
#include "testing/fuzz_replay.h"

namespace kavro::api {
namespace {

TEST(ServerConfigFuzzInputsTest, SavedInputsRunCleanly) {
  EXPECT_GT(kavro::testing::ReplayFuzzInputs("server_config_fuzz", fuzz::RunServerConfig), 0);
}

}  // namespace
}  // namespace kavro::api
