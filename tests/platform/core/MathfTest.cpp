/*
 * Pins the float helpers to exact or worked results: rounding, checked conversion to int,
 * interpolation, angle differences and the damped spring. The spring keeps no state of its own;
 * the caller owns the velocity, passes it by reference and feeds each result back in as the next
 * position. The scalar spring is checked first, and its numbers then serve as the reference for
 * the angle and vector forms.
 */
#include "platform/core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane::platform {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Doubles as the result of a conversion whose input is NaN or does not fit, so callers cannot tell
// that case from a genuine minimum.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(MathfTest, RoundsHalfToEvenOnTheBinaryValue) {
  struct Case {
    float value;
    int32_t expected;
  };
  // Ties go to the even neighbour: 2.5 gives 2 while 3.5 gives 4. 2.675 is no tie and simply
  // rounds to the nearest integer.
  const Case cases[] = {
      {0.5f, 0},   {1.5f, 2},          {2.5f, 2},       {3.5f, 4},        {-0.5f, 0},
      {-1.5f, -2}, {-2.5f, -2},        {-10.5f, -10},   {-11.5f, -12},    {2.675f, 3},
      {0.6f, 1},   {-0.6f, -1},        {49.5f, 50},     {1234.5f, 1234},
      // floor(x + 0.5) gets these wrong: the sum itself rounds in binary32.
      {0.49999997f, 0}, {8388609.0f, 8388609},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
  }
  // EXPECT_EQ treats -0 and 0 as equal, so the sign of the zero needs its own check.
  EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
}

TEST(MathfTest, FloatToIntConversionsAreCheckedAndNeverUndefined) {
  EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
  EXPECT_EQ(Mathf::FloorToInt(-2.1f), -3);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
  EXPECT_EQ(Mathf::CeilToInt(-2.9f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);

  EXPECT_EQ(Mathf::TruncToInt(2.9f), 2);
  EXPECT_EQ(Mathf::TruncToInt(-2.9f), -2);
  EXPECT_EQ(Mathf::TruncToInt(-0.5f), 0);
  // These have to be double literals: as a float, 2147483647.9 would become 2147483648 and be out
  // of range.
  EXPECT_EQ(Mathf::TruncToInt(2147483647.9), 2147483647);
  EXPECT_EQ(Mathf::TruncToInt(-2147483648.9), kMin);  // in range after truncation
  EXPECT_EQ(Mathf::TruncToInt(-2147483647.9), -2147483647);

  // 2147483648.0f is 2^31, the first float above the int32 range; the float just below it is
  // 2147483520.
  const float badFloats[] = {kNaN, 2147483648.0f, -3e9f, 3e9f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
  for (float bad : badFloats) {
    EXPECT_EQ(Mathf::TruncToInt(bad), kMin) << bad;
    EXPECT_EQ(Mathf::RoundToInt(bad), kMin) << bad;
    EXPECT_EQ(Mathf::FloorToInt(bad), kMin) << bad;
    EXPECT_EQ(Mathf::CeilToInt(bad), kMin) << bad;
  }
  EXPECT_EQ(Mathf::TruncToInt(2147483648.0), kMin);
  EXPECT_EQ(Mathf::TruncToInt(std::numeric_limits<double>::quiet_NaN()), kMin);
}

TEST(MathfTest, ScalarHelpers) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(-0.25f), 0.0f);
  // Lerp limits the factor to 1, so 2 stops at the end value; LerpUnclamped runs on to 2 + 2 * 2 =
  // 6.
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // An empty range gives 0 instead of the NaN that 0 / 0 would produce.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
  // Results fall in the first period for negative input too: 725 - 720 = 5 and -30 + 360 = 330.
  EXPECT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
  EXPECT_EQ(Mathf::Repeat(-30.0f, 360.0f), 330.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  // The tolerance grows with the values: a gap of about 1e-4 is too much near 1 but accepted near
  // 1000.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
}

TEST(MathfTest, DeltaAngleWrapsIntoHalfOpenRange) {
  struct Case {
    float current, target, expected;
  };
  // From 350 to 10 the raw difference is -340, and adding 360 gives 20. A half turn reads as +180
  // from either side, so -180 is not a result.
  const Case cases[] = {
      {10, 50, 40},   {350, 10, 20},   {10, 350, -20}, {0, 180, 180},
      {0, -180, 180}, {0, 540, 180},   {0, 181, -179}, {725, 0, -5},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.expected)
        << c.current << " -> " << c.target;
  }
}

TEST(MathfTest, SmoothDampMatchesWorkedNumbers) {
  struct Step {
    float out, velocity;
  };
  const Step unlimited[] = {{0.079571f, 7.780729f}, {0.294723f, 13.621441f}, {0.610415f, 17.884925f}};
  float current = 0.0f;
  float velocity = 0.0f;
  for (const Step& s : unlimited) {
    // Position and velocity both carry over, so an error in either one shows up in the following
    // steps.
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, 0.02f);
    EXPECT_NEAR(current, s.out, 2e-6f);
    EXPECT_NEAR(velocity, s.velocity, 2e-4f);
  }

  const float limited[] = {0.011936f, 0.044303f, 0.092172f};
  current = 0.0f;
  velocity = 0.0f;
  for (float out : limited) {
    // The last argument caps the speed. The first step shrinks from 0.079571 to 0.011936, a factor
    // of 0.15, which equals 5 * 0.3 over the distance of 10.
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, 0.02f, 5.0f);
    EXPECT_NEAR(current, out, 2e-6f);
  }
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershoot) {
  float current = 0.0f;
  float velocity = 0.0f;
  // 300 steps of 0.02 make 6 seconds, twenty times the smoothing time.
  for (int i = 0; i < 300; ++i) {
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, 0.02f);
    ASSERT_LE(current, 10.0f) << "step " << i;
  }
  EXPECT_NEAR(current, 10.0f, 1e-4f);

  // A spring thrown past its goal lands on it and stops.
  velocity = 100.0f;
  EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10.0f, velocity, 0.3f, 0.02f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);

  // Starting on the goal at rest stays there.
  velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, 0.02f), 4.0f);
  EXPECT_EQ(velocity, 0.0f);
}

// With a zero or negative time step the velocity must survive as well, so that motion resumes
// unchanged after a pause.
TEST(MathfTest, SmoothDampWithoutElapsedTimeStandsStill) {
  for (float dt : {0.0f, -0.02f}) {
    float velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, dt), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    Vector3 velocity3(3.0f, 0.0f, 0.0f);
    EXPECT_EQ(Mathf::SmoothDamp(Vector3(1.0f), Vector3(10.0f), velocity3, 0.3f, dt), Vector3(1.0f));
    EXPECT_EQ(velocity3, Vector3(3.0f, 0.0f, 0.0f));
  }
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWayRound) {
  float velocity = 0.0f;
  float scalarVelocity = 0.0f;
  const float out = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.3f, 0.02f);
  // The short way from 350 to 10 leads up through 360, so the scalar spring with goal 370 must
  // give the same value.
  EXPECT_FLOAT_EQ(out, Mathf::SmoothDamp(350.0f, 370.0f, scalarVelocity, 0.3f, 0.02f));
  EXPECT_GT(out, 350.0f);
  EXPECT_GT(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampVectorsLimitTheLengthOfTheChange) {
  // Along one axis the vector spring is the scalar one.
  Vector3 velocity(0.0f);
  const Vector3 out = Mathf::SmoothDamp(Vector3(0.0f), Vector3(10.0f, 0.0f, 0.0f), velocity, 0.3f, 0.02f);
  EXPECT_NEAR(out.x, 0.079571f, 2e-6f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_NEAR(velocity.x, 7.780729f, 2e-4f);

  // On a diagonal the limit applies to the length, not per component.
  Vector2 velocity2(0.0f);
  const Vector2 out2 = Mathf::SmoothDamp(Vector2(0.0f), Vector2(10.0f, 10.0f), velocity2, 0.3f, 0.02f, 5.0f);
  // This is the length of the limited scalar step. A limit per component would move each axis that
  // far and give a length of about 0.01688.
  EXPECT_NEAR(glm::length(out2), 0.011936f, 2e-6f);
  EXPECT_FLOAT_EQ(out2.x, out2.y);

  // Overshoot lands on the goal with zero velocity.
  velocity = Vector3(100.0f, 0.0f, 0.0f);
  EXPECT_EQ(Mathf::SmoothDamp(Vector3(9.99f, 0.0f, 0.0f), Vector3(10.0f, 0.0f, 0.0f), velocity, 0.3f, 0.02f),
            Vector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(velocity, Vector3(0.0f));
}

}  // namespace
}  // namespace orvane::platform
