/*
 * Pins the exact text Format gives for numbers, mostly through tables of a value and its expected
 * string. FormatN0 writes whole numbers in comma groups, FormatFloat and FormatDouble keep a fixed
 * number of significant digits, and Concat joins values using ungrouped text. The tables mix plain
 * values with the edges where formatting tends to break: type limits, ties, negative zero, NaN and
 * infinities.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace orvane::platform {
namespace {

// The sign doesn't count as a digit when grouping, so -999 gets no comma. The smallest int64_t has
// no positive counterpart in its own type, so simply negating it before taking digits would
// overflow.
TEST(FormatTest, N0GroupsWholeNumbers) {
  struct Case {
    int64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-1234567, "-1,234,567"},
      {-5, "-5"},
      {-999, "-999"},
      {100000, "100,000"},
      {std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format::FormatN0(c.value), c.expected);
  }
  EXPECT_EQ(Format::FormatN0(1500), "1,500");  // plain int
  // This value doesn't fit int64_t; passed through a signed type it would come out as -1.
  EXPECT_EQ(Format::FormatN0(std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615");
}

// Rounding must look at the value itself, not add 0.5 and cut. For 0.49999999999999994 that sum
// rounds up to 1.0 in double arithmetic and would give 1 instead of 0. The 1e21 case is too large
// for any 64-bit integer.
TEST(FormatTest, N0RoundsFractionsHalfAwayFromZeroOnTheExactValue) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {2.5, "3"},
      {-2.5, "-3"},
      {1234.5, "1,235"},
      {0.5, "1"},
      {999.5, "1,000"},
      {2.4, "2"},
      {-0.4, "0"},  // never "-0"
      {-0.0, "0"},
      {0.01, "0"},
      {0.49999999999999994, "0"},
      {1.4999999999999998, "1"},
      {2.5000000000000004, "3"},
      {4503599627370495.5, "4,503,599,627,370,496"},
      {1e21, "1,000,000,000,000,000,000,000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format::FormatN0(c.value), c.expected) << c.value;
  }
  EXPECT_EQ(Format::FormatN0(1234.5f), "1,235");
}

// The value is rounded to seven digits and trailing zeros are dropped: 12345678 becomes
// 1.234568E+07. Plain notation holds from 0.0001 up to 9999999; 0.00001 and 1e7 already take an
// exponent, written with at least two digits.
TEST(FormatTest, FloatTextUsesSevenSignificantDigits) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {1.5f, "1.5"},
      {-1.5f, "-1.5"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {0.00001234f, "1.234E-05"},
      {0.1f + 0.2f, "0.3"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {123.456f, "123.456"},
      {3.14159274f, "3.141593"},
      {9999999.0f, "9999999"},
      {99999999.0f, "1E+08"},            // rounding carries into the exponent
      {16777205.0f, "1.677721E+07"},    // exact tie goes away from zero
      {1.0000165f, "1.000016"},         // exact value is below the tie its short text shows
      {1e-45f, "1.401298E-45"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format::FormatFloat(c.value), c.expected);
  }
}

// Works like the float text with wider limits: 123456789012345 stays plain and 1e15 takes an
// exponent. 0.1 + 0.2 is really 0.30000000000000004, and the stray digit lies beyond the
// fifteenth, so the text is 0.3.
TEST(FormatTest, DoubleTextUsesFifteenSignificantDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {12345678.0, "12345678"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {1e-5, "1E-05"},
      {-2.5e-7, "-2.5E-07"},
      {1e100, "1E+100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format::FormatDouble(c.value), c.expected);
  }
}

// Concat takes mixed types: a char stays a character and a bool is capitalised. An int8_t must
// print as a number, although a C++ stream would write it as a character. Large integers get no
// commas here, unlike in FormatN0.
TEST(FormatTest, ConcatenationTextOfValues) {
  EXPECT_EQ(Format::Concat("Levels/Level", 7), "Levels/Level7");
  EXPECT_EQ(Format::Concat("+", 3, " at ", 1.5f, " ", 0.1), "+3 at 1.5 0.1");
  EXPECT_EQ(Format::Concat(std::string("x"), '=', true), "x=True");
  EXPECT_EQ(Format::ToString(int8_t{-5}), "-5");
  EXPECT_EQ(Format::ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Format::ToString(12345678.0f), "1.234568E+07");
}

}  // namespace
}  // namespace orvane::platform
