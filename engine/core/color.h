// Colours: four float channels (0 to 1 by convention) and four 8-bit channels.
#pragma once

#include <cstdint>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
