#include "platform/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace orvane::platform {
namespace {

TEST(RandomGeneratorTest, SeededSequenceIsBitExact) {
  struct Case {
    int32_t seed;
    std::array<uint32_t, 5> draws;
  };
  // Reference values from an independent implementation of the same recurrence.
  const Case cases[] = {
      {12345, {0x294b1dec, 0xdaf324cc, 0x2144297f, 0x52f52ea2, 0x2320fd6d}},
      {-1, {0x0695a888, 0x56897250, 0x1235af23, 0xb976fa78, 0x120cd436}},
      {0, {0x714ac516, 0x714ac336, 0x215638c0, 0x06621ce6, 0x21270b49}},
  };
  for (const Case& c : cases) {
    RandomGenerator random(c.seed);
    for (uint32_t expected : c.draws) {
      EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
    }
  }
}

TEST(RandomGeneratorTest, InitStateRestartsTheSequence) {
  RandomGenerator a(7);
  RandomGenerator b(7);
  a.Next();
  a.Range(0, 10);
  a.InitState(7);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(a.Range(-100, 100), b.Range(-100, 100));
    ASSERT_EQ(a.Value(), b.Value());
  }
  RandomGenerator other(8);
  EXPECT_NE(other.Next(), RandomGenerator(7).Next());

  // Unseeded generators start from OS entropy.
  EXPECT_NE(RandomGenerator().GetState(), RandomGenerator().GetState());
}

TEST(RandomGeneratorTest, IntRangeExcludesMaxAndCoversEveryValue) {
  RandomGenerator random(42);
  std::array<int, 10> counts{};
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t v = random.Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++counts[static_cast<size_t>(v)];
  }
  for (int count : counts) {
    EXPECT_NEAR(count, kDraws / 10, kDraws / 50);
  }

  // Level after the last: 10 .. 122 inclusive; request salt: 0 .. 2147483646.
  for (int i = 0; i < 2000; ++i) {
    const int32_t level = random.Range(10, 123);
    ASSERT_TRUE(level >= 10 && level <= 122) << level;
    const int32_t salt = random.Range(0, std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(salt >= 0 && salt < std::numeric_limits<int32_t>::max()) << salt;
    const int32_t wide = random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    ASSERT_LT(wide, std::numeric_limits<int32_t>::max());
  }
}

TEST(RandomGeneratorTest, IntRangeEdgeRules) {
  // Equal bounds give min without consuming a draw.
  RandomGenerator a(3);
  RandomGenerator b(3);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.GetState(), b.GetState());

  // Reversed bounds: min inclusive, max exclusive, from the other side.
  bool sawTen = false;
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = a.Range(10, 0);
    ASSERT_TRUE(v >= 1 && v <= 10) << v;
    sawTen = sawTen || v == 10;
  }
  EXPECT_TRUE(sawTen);
}

TEST(RandomGeneratorTest, UnitDrawsReachBothEnds) {
  // States chosen so that the next raw draw is 0x7FFFFF (all 23 mantissa bits) or 0.
  const RandomGenerator::State top{0, 1, 1, 0x7FFFF0};
  const RandomGenerator::State bottom{0, 1, 1, 0};
  RandomGenerator random(0);

  random.SetState(top);
  EXPECT_EQ(random.Value(), 1.0f);
  random.SetState(bottom);
  EXPECT_EQ(random.Value(), 0.0f);

  // Float ranges include both bounds; a draw of 1 lands on min, 0 on max.
  random.SetState(top);
  EXPECT_EQ(random.Range(2.0f, 5.0f), 2.0f);
  random.SetState(bottom);
  EXPECT_EQ(random.Range(2.0f, 5.0f), 5.0f);
  random.SetState(top);
  EXPECT_EQ(random.Range(5.0f, 2.0f), 5.0f);

  // The all-zero state would only ever give zeros.
  random.SetState(RandomGenerator::State{});
  EXPECT_NE(random.GetState(), RandomGenerator::State{});
}

TEST(RandomGeneratorTest, FloatRangeStaysInsideEitherOrderOfBounds) {
  RandomGenerator random(99);
  double sum = 0.0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const float forward = random.Range(-0.25f, 0.25f);
    ASSERT_TRUE(forward >= -0.25f && forward <= 0.25f) << forward;
    const float swapped = random.Range(360.0f, 0.0f);
    ASSERT_TRUE(swapped >= 0.0f && swapped <= 360.0f) << swapped;
    const float same = random.Range(0.3f, 0.3f);
    ASSERT_EQ(same, 0.3f);
    sum += forward;
  }
  EXPECT_NEAR(sum / kDraws, 0.0, 0.01);
}

}  // namespace
}  // namespace orvane::platform
