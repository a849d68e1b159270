// The one random source of presentation choices (tips, voice lines, cut-ins, speech lines):
// never the battle's seeded generator. Seeded once at start-up; tests seed it, and every reset
// returns it to the fixed seed 0 so that runs repeat.
#pragma once

#include <cstdint>

namespace engine::platform {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // A whole number from `min` up to but not including `maxExclusive`; `min` when the range is
  // empty.
  static int Range(int min, int maxExclusive);
  // A real number from `min` to `max`, both included.
  static float Range(float min, float max);
  // A real number from 0 to 1, both included.
  static float Value();
  static void Reset();
};

}  // namespace engine::platform
