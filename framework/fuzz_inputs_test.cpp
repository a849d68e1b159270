// Replays the saved inputs of the framework's fuzz targets.
#include <gtest/gtest.h>

#include "framework/fuzz_entry.h"
#include "testing/fuzz_replay.h"

namespace core {
namespace {

using kavro::testing::ReplayFuzzInputs;

TEST(FrameworkFuzzInputsTest, SavedInputsRunCleanly) {
  EXPECT_GT(ReplayFuzzInputs("dictionary_json_fuzz", fuzz::RunDictionaryJson), 0);
  EXPECT_GT(ReplayFuzzInputs("scene_address_fuzz", fuzz::RunSceneAddress), 0);
  EXPECT_GT(ReplayFuzzInputs("preference_values_fuzz", fuzz::RunPreferenceValues), 0);
}

}  // namespace
}  // namespace core
