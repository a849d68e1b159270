// A curve through keys with in and out tangents, evaluated piecewise as cubic Hermite
// segments; outside its keys it holds the first or last value.
#pragma once

#include <vector>

namespace engine::media {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line and an ease in and out (flat ends) between two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Keeps the keys ordered by time; returns the new key's index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }

  // 0 without keys. An infinite tangent holds the segment's start value (a step).
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine::media
