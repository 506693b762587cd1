#include "platform/core/Rotation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace orvane::platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfDegToRad = kPi / 360.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Reported angles sit in [0, 360) except for a band of about 1e-4 rad around 0, so a tiny
// negative angle is not turned into 359.99...
float ReportedAngle(double radians) {
  float degrees = static_cast<float>(radians * kRadToDeg);
  if (degrees < -0.0057296f) {
    degrees += 360.0f;
  } else if (degrees > 359.99427f) {
    degrees -= 360.0f;
  }
  return degrees;
}

}  // namespace

Quaternion Rotation::Euler(float x, float y, float z) {
  const double hx = x * kHalfDegToRad;
  const double hy = y * kHalfDegToRad;
  const double hz = z * kHalfDegToRad;
  // Most turns are about one axis: cos(±0) is 1 and sin(±0) is ±0 exactly, so skipping the
  // library calls for zero angles gives the same bits at a third of the cost.
  const double cx = hx == 0.0 ? 1.0 : std::cos(hx), sx = hx == 0.0 ? hx : std::sin(hx);
  const double cy = hy == 0.0 ? 1.0 : std::cos(hy), sy = hy == 0.0 ? hy : std::sin(hy);
  const double cz = hz == 0.0 ? 1.0 : std::cos(hz), sz = hz == 0.0 ? hz : std::sin(hz);
  return Quaternion(static_cast<float>(cy * cx * cz + sy * sx * sz),
                    static_cast<float>(cy * sx * cz + sy * cx * sz),
                    static_cast<float>(sy * cx * cz - cy * sx * sz),
                    static_cast<float>(cy * cx * sz - sy * sx * cz));
}

Quaternion Rotation::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Rotation::FromAngleZ(float degrees) {
  const double h = degrees * kHalfDegToRad;
  return Quaternion(static_cast<float>(std::cos(h)), 0.0f, 0.0f, static_cast<float>(std::sin(h)));
}

Vector3 Rotation::EulerAngles(const Quaternion& q) {
  double w = q.w, x = q.x, y = q.y, z = q.z;
  const double norm = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(norm > 0.0)) {
    return Vector3(0.0f);
  }
  w /= norm;
  x /= norm;
  y /= norm;
  z /= norm;
  // The matrix entries that the Z-X-Y order needs (row, column).
  const double r00 = 1.0 - 2.0 * (y * y + z * z);
  const double r02 = 2.0 * (x * z + w * y);
  const double r10 = 2.0 * (x * y + w * z);
  const double r11 = 1.0 - 2.0 * (x * x + z * z);
  const double r12 = 2.0 * (y * z - w * x);
  const double r20 = 2.0 * (x * z - w * y);
  const double r22 = 1.0 - 2.0 * (x * x + y * y);

  const double ex = std::asin(std::clamp(-r12, -1.0, 1.0));
  double ey = 0.0;
  double ez = 0.0;
  // cos(x) = |(r10, r11)|. Pitched to within ~0.06 degrees of straight up or down, y and z
  // turn about the same axis: put all of it in y. Further out, atan2 is still well
  // conditioned, so nothing is collapsed there.
  if (std::hypot(r10, r11) < 1e-3) {
    ey = std::atan2(-r20, r00);
  } else {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  }
  return Vector3(ReportedAngle(ex), ReportedAngle(ey), ReportedAngle(ez));
}

float Rotation::AngleZ(const Quaternion& q) { return EulerAngles(q).z; }

float Rotation::Angle(const Quaternion& a, const Quaternion& b) {
  const float dot = std::min(std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z), 1.0f);
  return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * Mathf::RAD2DEG;
}

Vector3 Rotation::Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

Vector3 Rotation::InverseRotate(const Quaternion& q, const Vector3& v) {
  return glm::inverse(q) * v;
}

Vector3 Rotation::Right(const Quaternion& q) { return q * Vector3(1.0f, 0.0f, 0.0f); }

Vector3 Rotation::Up(const Quaternion& q) { return q * Vector3(0.0f, 1.0f, 0.0f); }

Vector3 Rotation::Forward(const Quaternion& q) { return q * Vector3(0.0f, 0.0f, 1.0f); }

}  // namespace orvane::platform
