/*
 * Checks which edges of a closed ground outline count as its top, and the strip built along such
 * an edge. The parameterised suite compares TopRuns point by point for each shape, in both
 * windings; a separate test checks the corners of Band within a small tolerance.
 */
#include "race/RoadSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvane {
namespace {

using platform::Vector2;
using Outline = std::vector<Vector2>;

struct RunCase {
  const char* name;
  Outline outline;
  std::vector<Outline> runs;
};

class RoadSurfaceRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RoadSurfaceRuns, FindsTheTopEdgesLeftToRight) {
  const RunCase& c = GetParam();
  // The order of the runs counts too: in the gap case the right platform comes first and the left
  // one last, though points inside a run go left to right.
  EXPECT_EQ(RoadSurface::TopRuns(c.outline), c.runs);
  Outline reversed = c.outline;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(RoadSurface::TopRuns(reversed), c.runs) << "either winding";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoadSurfaceRuns,
    ::testing::Values(
        RunCase{"slab", {{0, -2}, {10, -2}, {10, 0}, {0, 0}}, {{{0, 0}, {10, 0}}}},
        // A ramp: the slope and the flat top are one road; the vertical wall at the back is not.
        RunCase{"ramp", {{0, 0}, {6, 0}, {6, 3}, {4, 3}}, {{{0, 0}, {4, 3}, {6, 3}}}},
        // Two platforms joined below: the gap's walls split the road in two.
        RunCase{"gap",
                {{0, -3}, {12, -3}, {12, 0}, {8, 0}, {8, -1}, {4, -1}, {4, 0}, {0, 0}},
                {{{8, 0}, {12, 0}}, {{4, -1}, {8, -1}}, {{0, 0}, {4, 0}}}},
        RunCase{"too few points", {{0, 0}, {1, 1}}, {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "too few points" becomes
      // "too_few_points".
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(RoadSurface, BandHangsBelowTheRunAndStandsAboveIt) {
  const Outline band = RoadSurface::Band({{0, 0}, {4, 1}}, 0.1f, 0.5f);
  // Upper edge left to right, then lower edge back: (4, 1) gives 1 + 0.1 = 1.1 and 1 - 0.5 = 0.5.
  const Outline expected{{0, 0.1f}, {4, 1.1f}, {4, 0.5f}, {0, -0.5f}};
  ASSERT_EQ(band.size(), expected.size());
  for (std::size_t i = 0; i < band.size(); ++i) {
    EXPECT_NEAR(band[i].x, expected[i].x, 1e-6f);
    EXPECT_NEAR(band[i].y, expected[i].y, 1e-6f);
  }
}

}  // namespace
}  // namespace orvane
