/*
 * Checks that splitting an outline gives convex, counter-clockwise pieces of three to eight
 * corners that together cover exactly the outline. Small generators build combs, stars and round
 * shapes, and each outline goes through the same checks on corners, area and overlap. A separate
 * test covers outlines with no area, which must report an error, and a self-crossing one, which
 * falls back to its convex hull.
 */
#include "platform/physics/PolygonDecomposer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvane::platform {
namespace {

// Counts how often a ray towards larger x crosses the outline; an odd count means inside. An edge
// counts only if its ends lie on different sides of p.y, so horizontal edges are skipped and the
// division never sees a zero height. An empty polygon gives false, as the loop does not run.
bool InsidePolygon(const std::vector<Vector2>& poly, const Vector2& p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Runs along the bottom and then back from right to left, with tips at height 2 and notches at
// height 1. Comb(10) has 22 corners, in counter-clockwise order.
std::vector<Vector2> Comb(int teeth) {
  std::vector<Vector2> out{{0, 0}, {static_cast<float>(teeth), 0}};
  for (int i = teeth; i > 0; --i) {
    out.emplace_back(static_cast<float>(i), 2);
    out.emplace_back(static_cast<float>(i) - 0.5f, 1);
  }
  return out;
}

std::vector<Vector2> Star(int spikes) {
  std::vector<Vector2> out;
  for (int i = 0; i < spikes * 2; ++i) {
    const float r = i % 2 == 0 ? 2.0f : 0.8f;
    const float a = static_cast<float>(i) * 3.14159265f / static_cast<float>(spikes);
    out.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return out;
}

// The shape is already convex, but 12 or 30 corners exceed the limit of eight per piece, so it
// must still be split.
std::vector<Vector2> Circleish(int corners) {
  std::vector<Vector2> out;
  for (int i = 0; i < corners; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(corners);
    out.emplace_back(std::cos(a), std::sin(a));
  }
  return out;
}

TEST(PolygonDecomposerTest, PiecesAreConvexSmallAndTileTheOutline) {
  struct Case {
    std::string name;
    std::vector<Vector2> outline;
  };
  std::vector<Vector2> lShapeClockwise{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  // Holds (1, 0) twice, which also lies on the straight line from (0, 0) to (2, 0), and repeats
  // the first point at the end.
  std::vector<Vector2> withJunk{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}};
  const Case cases[] = {
      {"L counter-clockwise", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
      {"L clockwise", lShapeClockwise},
      {"U", {{-1, 0}, {-0.6f, 0}, {-0.6f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0}, {1, 0}, {1, 1}, {-1, 1}}},
      {"comb", Comb(10)},
      {"star", Star(7)},
      {"convex 12 corners", Circleish(12)},
      {"convex 30 corners", Circleish(30)},
      {"duplicates, collinear and closing points", withJunk},
  };
  for (const Case& c : cases) {
    const PolygonDecomposer::Result result = PolygonDecomposer::Decompose(c.outline);
    ASSERT_TRUE(result.error.empty()) << c.name << ": " << result.error;
    ASSERT_FALSE(result.pieces.empty()) << c.name;
    EXPECT_FALSE(result.usedHull) << c.name;
    float area = 0;
    for (const auto& piece : result.pieces) {
      EXPECT_GE(piece.size(), 3u) << c.name;
      EXPECT_LE(piece.size(), 8u) << c.name;
      EXPECT_GT(PolygonDecomposer::SignedArea(piece), 0) << c.name << ": counter-clockwise";
      EXPECT_TRUE(PolygonDecomposer::IsConvex(piece)) << c.name;
      for (const Vector2& p : piece) {
        EXPECT_NE(std::find(c.outline.begin(), c.outline.end(), p), c.outline.end()) << c.name << ": no new corners";
      }
      area += PolygonDecomposer::SignedArea(piece);
    }
    // A clockwise outline has a negative signed area, so its absolute value is compared with the
    // sum of the positive pieces.
    const float outlineArea = std::fabs(PolygonDecomposer::SignedArea(PolygonDecomposer::Clean(c.outline)));
    EXPECT_NEAR(area, outlineArea, outlineArea * 1e-4f) << c.name;
    // No two pieces overlap: sample points inside the outline lie in exactly one piece.
    for (float x = -2.13f; x < 11; x += 0.173f) {
      // Equal areas alone could hide an overlap balanced by a gap; the samples catch that. The
      // uneven start and step values help keep them off the edges.
      for (float y = -2.11f; y < 3.2f; y += 0.191f) {
        const Vector2 p(x, y);
        if (!InsidePolygon(c.outline, p)) continue;
        const auto holders = std::count_if(result.pieces.begin(), result.pieces.end(),
                                           [&](const auto& piece) { return InsidePolygon(piece, p); });
        EXPECT_EQ(holders, 1) << c.name << " at " << x << ", " << y;
      }
    }
  }
}

TEST(PolygonDecomposerTest, DegenerateOutlinesAreRefusedAndCrossingOnesUseTheirHull) {
  EXPECT_FALSE(PolygonDecomposer::Decompose(std::vector<Vector2>{{0, 0}, {1, 0}}).error.empty());
  EXPECT_FALSE(PolygonDecomposer::Decompose(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}).error.empty());
  EXPECT_FALSE(PolygonDecomposer::Decompose(std::vector<Vector2>{{0, 0}, {0, 0}, {0, 0}}).error.empty());

  // The first and third edges cross at (1, 1) and the two triangles cancel to a signed area of
  // zero, yet this is no error: the hull is the 2 by 2 square with area 4.
  const PolygonDecomposer::Result bowTie =
      PolygonDecomposer::Decompose(std::vector<Vector2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  EXPECT_TRUE(bowTie.error.empty());
  EXPECT_TRUE(bowTie.usedHull);
  ASSERT_EQ(bowTie.pieces.size(), 1u);
  EXPECT_NEAR(PolygonDecomposer::SignedArea(bowTie.pieces[0]), 4, 1e-5f);
}

}  // namespace
}  // namespace orvane::platform
