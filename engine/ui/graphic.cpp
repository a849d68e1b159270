#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

bool ColorsEqual(Color a, Color b) {
  constexpr float kTolerance = 1e-5f;
  return std::fabs(a.r - b.r) < kTolerance && std::fabs(a.g - b.g) < kTolerance &&
         std::fabs(a.b - b.b) < kTolerance && std::fabs(a.a - b.a) < kTolerance;
}

bool Material::HasProperty(const std::string& name) const {
  return std::find(floatNames.begin(), floatNames.end(), name) != floatNames.end() ||
         std::find(colorNames.begin(), colorNames.end(), name) != colorNames.end();
}

void Material::SetFloat(const std::string& name, float value) {
  for (auto& [n, v] : _floats) {
    if (n == name) {
      v = value;
      return;
    }
  }
  _floats.emplace_back(name, value);
}

float Material::GetFloat(const std::string& name) const {
  for (const auto& [n, v] : _floats) {
    if (n == name) return v;
  }
  return 0;
}

void Material::SetColor(const std::string& name, Color value) {
  for (auto& [n, v] : _colors) {
    if (n == name) {
      v = value;
      return;
    }
  }
  _colors.emplace_back(name, value);
}

Color Material::GetColor(const std::string& name) const {
  for (const auto& [n, v] : _colors) {
    if (n == name) return v;
  }
  return {};
}

}  // namespace engine::ui
