/*
 * Hands the fuzzer's bytes to RunBattleRecord as a string view and returns 0.
 */
#include <cstddef>
#include <cstdint>

#include "battle/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavro::battle_system::fuzz::RunBattleRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
