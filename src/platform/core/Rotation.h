#pragma once

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// Rotation conventions of the runtime: left-handed axes (+X right, +Y up, +Z forward),
// degrees at the API, euler angles applied Z first, then X, then Y about the fixed axes.
class Rotation {
 public:
  Rotation() = delete;

  // q = qY(y) * qX(x) * qZ(z).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees);
  // Rotation about Z only: (0, 0, sin(z/2), cos(z/2)).
  static Quaternion FromAngleZ(float degrees);

  // Euler angles as reported: each in [0, 360) up to a small band around 0 (-0.001 stays
  // -0.001, 359.999 reads about -0.001). The triple is recomputed from q, so an
  // equivalent one may come back ((180, 0, 0) reads (0, 180, 180)).
  static Vector3 EulerAngles(const Quaternion& q);
  // The z component of EulerAngles: the angle a 2D object shows.
  static float AngleZ(const Quaternion& q);

  // Angle between two rotations in [0, 180] degrees; q and -q are the same rotation.
  // Differences below about 0.16 degrees read 0.
  static float Angle(const Quaternion& a, const Quaternion& b);

  static Vector3 Rotate(const Quaternion& q, const Vector3& v);         // q * v
  static Vector3 InverseRotate(const Quaternion& q, const Vector3& v);  // q^-1 * v
  static Vector3 Right(const Quaternion& q);                            // q * (1, 0, 0)
  static Vector3 Up(const Quaternion& q);                               // q * (0, 1, 0)
  static Vector3 Forward(const Quaternion& q);                          // q * (0, 0, 1)
};

}  // namespace orvane::platform
