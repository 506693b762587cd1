#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gl/CoverBand.h"

namespace orvane::render {
namespace {

constexpr PixelRect kArea{0, 0, 100, 200};

// A quad as two faces sharing its diagonal.
void Quad(std::vector<ScreenTriangle>& out, Pixel tl, Pixel tr, Pixel br, Pixel bl) {
  out.push_back({tl, tr, br});
  out.push_back({tl, br, bl});
}

struct Case {
  std::string name;
  std::vector<ScreenTriangle> faces;
  int expected;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    Case c{"whole area", {}, 0};
    Quad(c.faces, {-5, -5}, {105, -5}, {105, 205}, {-5, 205});
    cases.push_back(c);
  }
  {
    // The top edge rises from y 110 at the left to y 90 at the right: only rows whose centres
    // lie below it all along are covered.
    Case c{"slanted top", {}, 110};
    Quad(c.faces, {-100, 130}, {200, 70}, {200, 300}, {-100, 300});
    cases.push_back(c);
  }
  {
    // A ground of many strips, each two faces, meeting on shared edges: no seam shows.
    Case c{"strips sharing edges", {}, 150};
    for (int i = 0; i < 10; ++i) {
      const auto x0 = static_cast<float>(i * 12 - 10), x1 = x0 + 12;
      Quad(c.faces, {x0, 149.75f}, {x1, 149.75f}, {x1, 260}, {x0, 260});
    }
    cases.push_back(c);
  }
  {
    // Two pieces side by side that do not share their edge: a sliver between them stays open
    // and the rows it crosses are not covered.
    Case c{"hairline gap", {}, 200};
    Quad(c.faces, {-10, 50}, {50.0f, 50}, {50.0f, 250}, {-10, 250});
    Quad(c.faces, {50.001f, 50}, {110, 50}, {110, 250}, {50.001f, 250});
    cases.push_back(c);
  }
  {
    // Strips sharing their edges, and over their seam a small piece of another shape that
    // merely touches it: the shared edge still carries the cover.
    Case c{"a piece over a shared edge", {}, 50};
    Quad(c.faces, {-10, 50}, {50.0f, 50}, {50.0f, 250}, {-10, 250});
    Quad(c.faces, {50.0f, 50}, {110, 50}, {110, 250}, {50.0f, 250});
    Quad(c.faces, {49.999f, 60}, {55, 60}, {55, 240}, {49.999f, 240});
    cases.push_back(c);
  }
  {
    // Overlapping pieces join.
    Case c{"overlap", {}, 50};
    Quad(c.faces, {-10, 50}, {50.5f, 50}, {50.5f, 250}, {-10, 250});
    Quad(c.faces, {49.5f, 50}, {110, 50}, {110, 250}, {49.5f, 250});
    cases.push_back(c);
  }
  {
    // A hole in the middle: covered only below it.
    Case c{"hole", {}, 121};
    Quad(c.faces, {-10, 40}, {110, 40}, {110, 80}, {-10, 80});
    Quad(c.faces, {-10, 80}, {40, 80}, {40, 120.5f}, {-10, 120.5f});
    Quad(c.faces, {60, 80}, {110, 80}, {110, 120.5f}, {60, 120.5f});
    Quad(c.faces, {-10, 120.5f}, {110, 120.5f}, {110, 250}, {-10, 250});
    cases.push_back(c);
  }
  {
    // Falls short of the right edge by a little: nothing is covered.
    Case c{"short of the edge", {}, 200};
    Quad(c.faces, {-10, 10}, {99.4f, 10}, {99.4f, 250}, {-10, 250});
    cases.push_back(c);
  }
  {
    // The edge runs a hair above a row's centre: the snapping of corners could move it over.
    Case c{"edge at a centre", {}, 101};
    Quad(c.faces, {-10, 100.499f}, {110, 100.499f}, {110, 250}, {-10, 250});
    cases.push_back(c);
  }
  {
    // A fan from one corner far off the area, as a ground piece is cut.
    Case c{"fan", {}, 0};
    const Pixel apex{300, 400};
    for (int i = 0; i < 12; ++i) {
      const Pixel a{-50.0f + static_cast<float>(i) * 20, -20};
      const Pixel b{-30.0f + static_cast<float>(i) * 20, -20};
      c.faces.push_back({apex, a, b});
    }
    c.faces.push_back({apex, {-50, -20}, {-50, 400}});
    c.expected = 0;
    cases.push_back(c);
  }
  {
    Case c{"nothing", {}, 200};
    cases.push_back(c);
  }
  return cases;
}

TEST(CoverBandTest, FindsTheRowsTheFacesCoverWholly) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(CoveredFromRow(c.faces, kArea), c.expected) << c.name;
  }
}

TEST(CoverBandTest, OnlyTheAreaCounts) {
  std::vector<ScreenTriangle> faces;
  // Covers x 20..80 from row 30 down: enough for an area of x 30..70, not for the whole width.
  Quad(faces, {20, 30}, {80, 30}, {80, 250}, {20, 250});
  EXPECT_EQ(CoveredFromRow(faces, PixelRect{30, 10, 40, 190}), 30);
  EXPECT_EQ(CoveredFromRow(faces, kArea), 200);
  // Rows past the area's bottom are not looked at.
  EXPECT_EQ(CoveredFromRow(faces, PixelRect{30, 10, 40, 10}), 20);
}

}  // namespace
}  // namespace orvane::render
