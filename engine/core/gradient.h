// A colour gradient: colour keys and alpha keys along 0 to 1, blended linearly between keys
// and held beyond the first and last. Without keys it is opaque white.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is not used
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
  }
  // Sorts once here so that lookups can walk the keys from the front; the lists change nowhere
  // else.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    // Stable, because keys of equal time form a hard step: the first of them ends the blend before
    // it and the last one begins the blend after it.
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

  // Colour and alpha are looked up separately, so their keys may differ in number and times. An
  // empty list leaves its channels at 1.
  Color Evaluate(float time) const {
    Color out{1, 1, 1, 1};
    if (!_colorKeys.empty()) {
      auto [a, b, f] = Between(_colorKeys, time);
      out.r = a.color.r + (b.color.r - a.color.r) * f;
      out.g = a.color.g + (b.color.g - a.color.g) * f;
      out.b = a.color.b + (b.color.b - a.color.b) * f;
    }
    if (!_alphaKeys.empty()) {
      auto [a, b, f] = Between(_alphaKeys, time);
      out.a = a.alpha + (b.alpha - a.alpha) * f;
    }
    return out;
  }

  friend bool operator==(const Gradient& a, const Gradient& b) {
    auto sameColor = [](const GradientColorKey& x, const GradientColorKey& y) {
      return x.color == y.color && x.time == y.time;
    };
    auto sameAlpha = [](const GradientAlphaKey& x, const GradientAlphaKey& y) {
      return x.alpha == y.alpha && x.time == y.time;
    };
    // The form of std::equal with both ends returns false for lists of different length and reads
    // past neither.
    return std::equal(a._colorKeys.begin(), a._colorKeys.end(), b._colorKeys.begin(), b._colorKeys.end(), sameColor) &&
           std::equal(a._alphaKeys.begin(), a._alphaKeys.end(), b._alphaKeys.begin(), b._alphaKeys.end(), sameAlpha);
  }

 private:
  template <class Key>
  struct Span {
    const Key& a;
    const Key& b;
    float f;
  };
  // Needs at least one key and keys sorted by time; Evaluate checks for the empty list first. For
  // keys at 0.2 and 0.6, time 0.3 gives f = 0.1 / 0.4 = 0.25.
  template <class Key>
  static Span<Key> Between(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) return {keys.front(), keys.front(), 0};
    for (size_t i = 1; i < keys.size(); ++i) {
      if (time <= keys[i].time) {
        float width = keys[i].time - keys[i - 1].time;
        return {keys[i - 1], keys[i], width > 0 ? (time - keys[i - 1].time) / width : 1};
      }
    }
    // Reached past the last key, and also for a NaN time, which fails every comparison above.
    return {keys.back(), keys.back(), 0};
  }

  std::vector<GradientColorKey> _colorKeys;
  std::vector<GradientAlphaKey> _alphaKeys;
};

}  // namespace engine
