/*
 * Passes the fuzzer's raw bytes to RunBundleCatalog as text, copying nothing.
 */
#include <cstddef>
#include <cstdint>

#include "engine/content/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::content::fuzz::RunBundleCatalog(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
