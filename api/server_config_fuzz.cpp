/*
 * Fuzzer entry point: passes each input, uncopied, to the server configuration target.
 */
#include <cstddef>
#include <cstdint>

#include "api/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavro::api::fuzz::RunServerConfig(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
