/*
 * Converts between float colours, byte colours and the four-float array used for serialising;
 * setting a colour fills array and cache together, while reading builds the cache from the array
 * on first use.
 */
#include "framework/serializable_color.h"

#include "base/round.h"

namespace core {
namespace {

std::uint8_t ToByte(float channel) {
  // Clamping first keeps the product within 0..255, so the cast cannot overflow: 0.5 gives 127.5
  // and becomes 127.
  return static_cast<std::uint8_t>(base::mathf::Clamp01(channel) * 255.0f);
}

}  // namespace

SerializableColor::SerializableColor(engine::Color32 c)
    : SerializableColor(engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}) {}

void SerializableColor::SetColor(engine::Color color) {
  _colorArray = std::vector<float>{color.r, color.g, color.b, color.a};
  _color = color;
}

engine::Color SerializableColor::GetColor() {
  if (_color) return *_color;
  if (!_colorArray || _colorArray->size() < 4) _colorArray = std::vector<float>(4, 0.0f);
  const auto& a = *_colorArray;
  _color = engine::Color{a[0], a[1], a[2], a[3]};
  return *_color;
}

SerializableColor::operator engine::Color32() {
  engine::Color c = GetColor();
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace core
