#pragma once

#include "engine/core/vector.h"

namespace engine {

// A rotation. Euler angles are degrees, applied about z, then x, then y.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The rotation that turns +z to `forward` and +y towards `up` (identity for a zero forward).
  static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

  // Euler angles of this rotation, each in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Inverse() const;
  Quaternion Normalized() const;

  friend Quaternion operator*(Quaternion a, Quaternion b);
  friend Vector3 operator*(Quaternion q, Vector3 v);
  friend constexpr bool operator==(Quaternion, Quaternion) = default;
};

// True when the two rotations differ by less than `degrees` (same rotation, any sign).
bool ApproximatelySame(Quaternion a, Quaternion b, float degrees = 1e-3f);

}  // namespace engine
