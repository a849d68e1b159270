/*
 * Hands one libFuzzer input first to RunSaveFormat as bytes, then to RunFlagFormula as text.
 */
#include <cstddef>
#include <cstdint>

#include "story/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  adv::fuzz::RunSaveFormat(bytes);
  adv::fuzz::RunFlagFormula(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
