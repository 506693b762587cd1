/*
 * Checks the easing curves, which turn a tween's progress from 0 to 1 into an eased value. One
 * test sweeps all the listed curves for exact end points and, outside the Back family, steady
 * growth. Another pins single values worked out from the formulas, and the last scans the Back
 * curves for how far they swing past the ends. The sweep only covers what is in the table below,
 * so a new curve has to be added there to be checked.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::platform {
namespace {

constexpr Ease kAllEases[] = {
    Ease::Unset,     Ease::Linear,   Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint, Ease::OutQuint,   Ease::InOutQuint, Ease::InExpo,
    Ease::OutExpo,   Ease::InOutExpo, Ease::InCirc,   Ease::OutCirc,    Ease::InOutCirc, Ease::InBack,
    Ease::OutBack,   Ease::InOutBack,
};

// Back curves go below 0 or above 1 on purpose, so the range and growth checks must skip them.
bool IsBack(Ease e) { return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack; }

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : kAllEases) {
    // Exact comparison, not a tolerance: a tween that ended at 0.9999999 would leave its target
    // slightly off.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
    if (IsBack(e)) {
      continue;
    }
    // The others never leave [0, 1] and never turn back.
    float previous = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
      // The slack only forgives rounding between neighbouring samples, while the upper limit has
      // none. ASSERT leaves the test at the first bad sample instead of reporting up to a
      // thousand.
      ASSERT_GE(v, previous - 1e-6f) << static_cast<int>(e) << " at " << i;
      ASSERT_LE(v, 1.0f) << static_cast<int>(e) << " at " << i;
      previous = v;
    }
  }
}

TEST(EaseTest, ReferenceValues) {
  struct Case {
    Ease ease;
    float p, expected;
  };
  // InOut curves are the In curve at half size followed by its mirror image: InOutQuad at 0.25 is
  // 0.5 * 0.5^2 = 0.125, and at 0.75 it is 1 - 0.125 = 0.875. InOutBack also uses a larger
  // overshoot, since plain halving would reach only about -0.044 at 0.25. Unset gives the OutQuad
  // value, 0.75.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0877f},     {Ease::InOutBack, 0.25f, -0.09968f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InOutBack, 0.75f, 1.09968f}, {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::Unset, 0.5f, 0.75f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.p), c.expected, 5e-5f) << static_cast<int>(c.ease) << " at " << c.p;
  }
  // Overshoot 0 takes the swing out of Back.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, 0.0f), Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
  EXPECT_EQ(DefaultTweenEase, Ease::OutQuad);
  EXPECT_EQ(DefaultSequenceEase, Ease::Linear);
}

TEST(EaseTest, BackCurvesSwingAboutTenPercent) {
  struct Extremes {
    float min = 1.0f, max = 0.0f, argMin = 0.0f, argMax = 0.0f;
  };
  // Samples at steps of 0.0001, much finer than the 0.01 allowed for the positions below. Strict
  // comparisons keep the earliest position when values tie.
  auto scan = [](Ease e) {
    Extremes x;
    for (int i = 0; i <= 10000; ++i) {
      const float p = static_cast<float>(i) / 10000.0f;
      const float v = Evaluate(e, p);
      if (v < x.min) {
        x.min = v;
        x.argMin = p;
      }
      if (v > x.max) {
        x.max = v;
        x.argMax = p;
      }
    }
    return x;
  };
  const Extremes out = scan(Ease::OutBack);
  EXPECT_NEAR(out.max, 1.1000f, 2e-4f);
  EXPECT_NEAR(out.argMax, 0.58f, 0.01f);
  const Extremes in = scan(Ease::InBack);
  EXPECT_NEAR(in.min, -0.1000f, 2e-4f);
  // InBack is OutBack turned around, so its lowest point lies at 1 - 0.58 = 0.42.
  EXPECT_NEAR(in.argMin, 0.42f, 0.01f);
  const Extremes inOut = scan(Ease::InOutBack);
  EXPECT_NEAR(inOut.min, -0.1002f, 2e-4f);
  EXPECT_NEAR(inOut.max, 1.1002f, 2e-4f);
}

}  // namespace
}  // namespace orvane::platform
