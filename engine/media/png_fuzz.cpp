/*
 * Feeds each libFuzzer input to the PNG decode entry.
 */
#include <cstddef>
#include <cstdint>

#include "engine/media/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::media::fuzz::RunPngDecode({data, size});
  return 0;
}
