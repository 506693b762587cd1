/*
 * Fixes the conventions of the rotation helpers: degrees in and out, turn order Z, X, Y, and the
 * ranges in which angles are reported. Expected values come from glm products, from a
 * double-precision formula written out in the test, or from tables of angles. Since q and -q are
 * the same rotation, several checks compare the absolute dot product, which is 1 for equal
 * rotations, and not the components.
 */
#include "platform/core/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::platform {
namespace {

// Failures are reported at these lines and not at the caller's, so the printed values have to
// identify the case.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RotationTest, EulerAppliesZThenXThenYAboutFixedAxes) {
  const Vector3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);
  ExpectVectorNear(Rotation::Rotate(Rotation::Euler(0, 0, 90), xAxis), yAxis, 1e-6f);   // counter-clockwise
  ExpectVectorNear(Rotation::Rotate(Rotation::Euler(0, 90, 0), zAxis), xAxis, 1e-6f);
  ExpectVectorNear(Rotation::Rotate(Rotation::Euler(90, 0, 0), yAxis), zAxis, 1e-6f);
  // Z first sends X to Y, which the Y turn leaves alone.
  ExpectVectorNear(Rotation::Rotate(Rotation::Euler(0, 90, 90), xAxis), yAxis, 1e-6f);

  const float x = 20.2f, y = 28.2f, z = -75.0f;
  // The rightmost factor acts first, so this product turns about Z, then X, then Y.
  const Quaternion composed = glm::angleAxis(glm::radians(y), yAxis) * glm::angleAxis(glm::radians(x), xAxis) *
                              glm::angleAxis(glm::radians(z), zAxis);
  const Quaternion euler = Rotation::Euler(x, y, z);
  EXPECT_NEAR(std::fabs(glm::dot(euler, composed)), 1.0f, 1e-6f);

  const Quaternion flat = Rotation::FromAngleZ(30.0f);
  EXPECT_EQ(flat.x, 0.0f);
  EXPECT_EQ(flat.y, 0.0f);
  // A quaternion stores the sine of half the angle, hence 15 degrees for a turn of 30.
  EXPECT_NEAR(flat.z, std::sin(glm::radians(15.0f)), 1e-7f);
  // There is no fabs here: both functions must also agree on the sign of the quaternion.
  EXPECT_NEAR(glm::dot(flat, Rotation::Euler(0, 0, 30)), 1.0f, 1e-6f);
}

// Spinning pickups and replays rely on the exact bits: an axis left at zero, either sign, must
// come out as the full product of all three turns would give it.
TEST(RotationTest, EulerWithZeroAnglesMatchesTheFullProductBitForBit) {
  auto full = [](float x, float y, float z) {
    // Converts degrees straight to half angles in radians: pi / 180 for the unit, halved once
    // more.
    const double k = 3.14159265358979323846 / 360.0;
    const double hx = x * k, hy = y * k, hz = z * k;
    const double cx = std::cos(hx), sx = std::sin(hx), cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // The constructor takes w first. Each component is worked out in double and rounded to float
    // once, at the end; rounding earlier could change the last bit.
    return Quaternion(static_cast<float>(cy * cx * cz + sy * sx * sz), static_cast<float>(cy * sx * cz + sy * cx * sz),
                      static_cast<float>(sy * cx * cz - cy * sx * sz), static_cast<float>(cy * cx * sz - sy * sx * cz));
  };
  // Both zeros are listed because the sign of a zero angle can carry into the result. 1e-30 is
  // tiny but not zero, so it must keep its small components.
  const float angles[] = {0.0f, -0.0f, 1e-30f, 17.5f, -90.0f, 180.0f, 359.9f};
  for (float x : angles) {
    for (float y : angles) {
      for (float z : angles) {
        const Quaternion got = Rotation::Euler(x, y, z), want = full(x, y, z);
        for (int i = 0; i < 4; ++i) {
          // The value comparison below accepts 0 for -0, so the sign is compared separately.
          EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << x << " " << y << " " << z << " [" << i << "]";
          EXPECT_EQ(got[i], want[i]) << x << " " << y << " " << z << " [" << i << "]";
        }
      }
    }
  }
}

TEST(RotationTest, AngleZReadsInTheReportedBand) {
  struct Case {
    float set, reads;
  };
  // Readings run from just under 0 to just under 360. 750 wraps to 30 and -30 to 330, but very
  // close to zero the small negative value is kept: -0.001 stays, while -0.01 already reads
  // 359.99.
  const Case cases[] = {
      {-90, 270},  {450, 90},      {-0.001f, -0.001f}, {359.999f, -0.001f}, {0, 0},
      {180, 180},  {-30, 330},     {750, 30},          {725, 5},            {359.5f, 359.5f},
      {-0.01f, 359.99f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Rotation::AngleZ(Rotation::FromAngleZ(c.set)), c.reads, 2e-4f) << c.set;
    EXPECT_NEAR(Rotation::AngleZ(Rotation::Euler(0, 0, c.set)), c.reads, 2e-4f) << c.set;
  }
}

TEST(RotationTest, EulerAnglesReadBackAnEquivalentTriple) {
  struct Case {
    Vector3 set, reads;
  };
  // Several triples describe one rotation, so the reading may differ from what was set: a turn of
  // 180 about X comes back as 180 about both Y and Z. At x = 90 only y - z matters, 30 - 40 = -10,
  // read as 350; at x = -90 it is y + z = 70.
  const Case cases[] = {
      {{20.2f, 28.2f, 0}, {20.2f, 28.2f, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 200, 5}, {350, 200, 5}},
      {{180, 0, 0}, {0, 180, 180}},
      {{88, 10, 40}, {88, 10, 40}},  // close to straight up but not collapsed
      {{90, 30, 40}, {90, 350, 0}},  // straight up: z folds into y
      {{-90, 30, 40}, {270, 70, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Rotation::Euler(c.set);
    const Vector3 read = Rotation::EulerAngles(q);
    ExpectVectorNear(read, c.reads, 2e-3f);
    // Whatever comes back must be the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(Rotation::Euler(read), q)), 1.0f, 1e-6f);
  }
  // Unnormalised input reads like its normalised self.
  ExpectVectorNear(Rotation::EulerAngles(Rotation::FromAngleZ(-90) * 3.0f), {0, 0, 270}, 2e-3f);
}

TEST(RotationTest, AngleBetweenRotations) {
  struct Case {
    float from, to, angle;
  };
  // The shorter way counts, so 0 to 270 is 90. Very small differences read as zero: the 0.1
  // degrees between 30 and 30.1 are reported as 0.
  const Case cases[] = {
      {10, 50, 40}, {350, 10, 20}, {0, 180, 180}, {0, 270, 90}, {-170, 170, 20}, {30, 30.1f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Rotation::Angle(Rotation::FromAngleZ(c.from), Rotation::FromAngleZ(c.to)), c.angle, 1e-3f)
        << c.from << " -> " << c.to;
  }
  const Quaternion q = Rotation::Euler(10, 20, 30);
  // Negating all four components leaves the rotation as it was, so the angle must be exactly 0.
  EXPECT_EQ(Rotation::Angle(q, -q), 0.0f);
  EXPECT_NEAR(Rotation::Angle(Rotation::Euler(0, 0, 0), Rotation::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(RotationTest, AxesAndDirectionConversions) {
  const float theta = glm::radians(30.0f);
  const Quaternion q = Rotation::FromAngleZ(30.0f);
  const Vector3 right = Rotation::Right(q);
  const Vector3 up = Rotation::Up(q);
  ExpectVectorNear(right, {std::cos(theta), std::sin(theta), 0}, 1e-6f);
  ExpectVectorNear(up, {-std::sin(theta), std::cos(theta), 0}, 1e-6f);
  ExpectVectorNear(Rotation::Forward(q), {0, 0, 1}, 1e-6f);

  const Vector3 world(2.0f, -1.0f, 0.5f);
  const Vector3 local = Rotation::InverseRotate(q, world);
  // Going into the rotated frame amounts to measuring the vector along each rotated axis. The turn
  // is about Z, so z passes through unchanged.
  ExpectVectorNear(local, {glm::dot(world, right), glm::dot(world, up), world.z}, 1e-6f);
  ExpectVectorNear(Rotation::Rotate(q, local), world, 1e-6f);
}

}  // namespace
}  // namespace orvane::platform
