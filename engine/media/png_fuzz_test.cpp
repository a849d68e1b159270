// Replays the saved inputs of the PNG fuzz target.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "engine/media/fuzz_entry.h"
#include "testing/fuzz_replay.h"

namespace engine::media {
namespace {

// Expecting more than zero makes the test fail when no saved input was replayed, where an empty
// run would otherwise pass.
TEST(PngFuzzInputsTest, SavedInputsDecodeOrAreRefused) {
  EXPECT_GT(kavro::testing::ReplayFuzzInputs("png_fuzz",
                                             [](const std::string& bytes) {
                                               // Views the string's bytes without copying, so the
                                               // span is valid only during this call.
                                               fuzz::RunPngDecode({reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                                   bytes.size()});
                                             }),
            0);
}

}  // namespace
}  // namespace engine::media
