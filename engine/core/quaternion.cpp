/*
 * Turns axis-angle, Euler and look-direction input into quaternions, reads Euler angles back, and
 * composes and applies rotations. Euler multiplies three AngleAxis results, and EulerAngles undoes
 * that same y, x, z product, so the two must keep the same order. Zero-length input to AngleAxis,
 * LookRotation, Inverse and Normalized gives the identity instead of a division by zero.
 */
#include "engine/core/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

float NormalizeDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  float f = static_cast<float>(d);
  // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds to 360.0f as a float;
  // returning 0 keeps the result below 360.
  return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float len = axis.Magnitude();
  if (len == 0.0f) return Identity();
  double half = degrees * kDegToRad / 2;
  // Dividing by the length here normalizes the axis, so callers may pass one of any nonzero
  // length.
  float s = static_cast<float>(std::sin(half)) / len;
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  float length = forward.Magnitude();
  if (length == 0.0f) return Identity();
  Vector3 z = forward / length;
  Vector3 x = Vector3::Cross(up, z);
  // An `up` parallel to `forward`, or zero, gives no usable cross product. World y replaces it
  // unless z is close to y: for forward (0, 1, 0), z.y is 1, so (1, 0, 0) is used and x becomes
  // (0, 0, 1).
  if (x.Magnitude() < 1e-6f) x = Vector3::Cross(std::abs(z.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, z);
  x = x / x.Magnitude();
  Vector3 y = Vector3::Cross(z, x);
  // Rotation matrix with columns x, y, z to a quaternion.
  double m00 = x.x, m11 = y.y, m22 = z.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // The trace equals 4w² - 1, so this branch has w above 0.5. The others divide by the largest of
  // x, y, z: a half turn about y has trace -1, giving s = 4, qy = 1 and qw = 0.
  if (trace > 0) {
    double s = std::sqrt(trace + 1.0) * 2;
    qw = s / 4;
    qx = (y.z - z.y) / s;
    qy = (z.x - x.z) / s;
    qz = (x.y - y.x) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
    qw = (y.z - z.y) / s;
    qx = s / 4;
    qy = (y.x + x.y) / s;
    qz = (z.x + x.z) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
    qw = (z.x - x.z) / s;
    qx = (y.x + x.y) / s;
    qy = s / 4;
    qz = (z.y + y.z) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
    qw = (x.y - y.x) / s;
    qx = (z.x + x.z) / s;
    qy = (z.y + y.z) / s;
    qz = s / 4;
  }
  return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw))
      .Normalized();
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix entries of R = Ry * Rx * Rz, computed in double.
  double qx = x, qy = y, qz = z, qw = w;
  double r02 = 2 * (qx * qz + qw * qy);
  double r12 = 2 * (qy * qz - qw * qx);
  double r22 = 1 - 2 * (qx * qx + qy * qy);
  double r10 = 2 * (qx * qy + qw * qz);
  double r11 = 1 - 2 * (qx * qx + qz * qz);
  double r00 = 1 - 2 * (qy * qy + qz * qz);
  double r20 = 2 * (qx * qz - qw * qy);
  // This is |cos x|, so x comes out between -90 and 90 before wrapping: Euler(100, 0, 0) reads
  // back as (80, 180, 180), the same rotation.
  double cosX = std::sqrt(r02 * r02 + r22 * r22);
  double ax = std::atan2(-r12, cosX);
  double ay, az;
  if (cosX > 1e-6) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Gimbal lock: fold the z turn into y.
    ay = std::atan2(-r20, r00);
    // At x = 90 just the difference y - z is determined, so y 50 with z 20 reads back as y 30 with
    // z 0.
    az = 0;
  }
  return {NormalizeDegrees(ax / kDegToRad), NormalizeDegrees(ay / kDegToRad),
          NormalizeDegrees(az / kDegToRad)};
}

Quaternion Quaternion::Inverse() const {
  float n = x * x + y * y + z * z + w * w;
  if (n == 0.0f) return Identity();
  // Dividing by the squared length makes this the inverse for non-unit quaternions too.
  return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n == 0.0f) return Identity();
  return {x / n, y / n, z / n, w / n};
}

// The product applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit q, as nothing here divides by its length.
Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

bool ApproximatelySame(Quaternion a, Quaternion b, float degrees) {
  // q and -q are the same rotation, hence the absolute value; the clamp below keeps rounding from
  // pushing acos out of its domain.
  double dot = std::abs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
  double angle = 2 * std::acos(std::min(dot, 1.0)) / kDegToRad;
  return angle < degrees;
}

}  // namespace engine
