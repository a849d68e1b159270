/*
 * Passes each libFuzzer input to RunScriptParser as a view, without copying.
 */
#include <cstddef>
#include <cstdint>

#include "story/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  adv::fuzz::RunScriptParser(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
