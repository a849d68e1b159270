// A colour kept as four floats for the object serializer, with a cached colour built from them.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/color.h"

namespace core {

class SerializableColor {
 public:
  SerializableColor() = default;
  SerializableColor(engine::Color color) { SetColor(color); }
  SerializableColor(engine::Color32 color);

  // Replaces the array with (r, g, b, a) and caches the colour.
  void SetColor(engine::Color color);
  // The cached colour; otherwise built from the array, which is first replaced by four zeros
  // when it is absent or short.
  engine::Color GetColor();

  operator engine::Color() { return GetColor(); }
  // Each channel clamped to 0..1, times 255, truncated.
  operator engine::Color32();

  // The serialised form; reading a stream sets it and leaves the cache empty.
  const std::optional<std::vector<float>>& ColorArray() const { return _colorArray; }
  void SetColorArray(std::optional<std::vector<float>> array) {
    _colorArray = std::move(array);
    _color.reset();
  }

 private:
  std::optional<engine::Color> _color;
  std::optional<std::vector<float>> _colorArray;
};

}  // namespace core
