/*
 * Fuzz target that feeds each input to the same round trip wire_fuzz_test.cpp replays.
 */
#include <cstddef>
#include <cstdint>

#include "messages/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavro::messages::fuzz::RunWireRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
