#include "race/Scenery.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

bool Same(const Scenery::Prop& a, const Scenery::Prop& b) {
  return a.kind == b.kind && a.x == b.x && a.z == b.z && a.width == b.width && a.height == b.height;
}

TEST(Scenery, TheSameLevelAlwaysGetsTheSameLandAndAnotherLevelAnother) {
  const auto one = Scenery::Layout(1, 0, 250);
  const auto again = Scenery::Layout(1, 0, 250);
  const auto two = Scenery::Layout(2, 0, 250);
  ASSERT_EQ(one.size(), again.size());
  EXPECT_TRUE(std::equal(one.begin(), one.end(), again.begin(), Same));
  EXPECT_FALSE(one.size() == two.size() && std::equal(one.begin(), one.end(), two.begin(), Same));
}

TEST(Scenery, EveryLayerSpansTheTrackBehindIt) {
  const float xMin = -15, xMax = 250;
  const auto props = Scenery::Layout(7, xMin, xMax);
  for (Scenery::Kind kind : {Scenery::Kind::FarHill, Scenery::Kind::NearHill}) {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : props) {
      if (p.kind != kind) continue;
      lo = std::min(lo, p.x - p.width * 0.5f);
      hi = std::max(hi, p.x + p.width * 0.5f);
    }
    EXPECT_LE(lo, xMin) << "no bare sky behind the start";
    EXPECT_GE(hi, xMax) << "nor behind the finish";
  }
  int mid = 0;
  for (const auto& p : props) {
    // Behind the track (its back face is at z 2), so nothing stands between the camera and the car.
    EXPECT_GT(p.z, 3.0f);
    EXPECT_GT(p.width, 0);
    EXPECT_GT(p.height, 0);
    if (p.kind == Scenery::Kind::Tree || p.kind == Scenery::Kind::Rock) {
      ++mid;
      EXPECT_GE(p.z, Scenery::MidNear);
      EXPECT_LE(p.z, Scenery::MidFar);
    } else {
      EXPECT_GT(p.z, Scenery::MidFar) << "hills stand behind the trees";
    }
  }
  EXPECT_GT(mid, 20) << "a prop every few car lengths";
  const auto clouds = std::count_if(props.begin(), props.end(), [](const auto& p) { return p.kind == Scenery::Kind::Cloud; });
  EXPECT_GE(clouds, 4);
  for (const auto& p : props) {
    if (p.kind == Scenery::Kind::Cloud) {
      EXPECT_GT(p.y, 5.0f) << "high over the track";
    }
  }
}

// The props in front of the track are sized from the road above them: never up to it, so they
// cannot hide the road, the car or what lies on the track; none where the road is too low.
TEST(Scenery, PropsInFrontOfTheTrackStayUnderTheRoad) {
  const auto props = Scenery::FrontLayout(7, -15, 400);
  ASSERT_GT(props.size(), 15u);
  for (const auto& p : props) {
    EXPECT_GE(p.x, Scenery::FrontFrom) << "the camera waits close to the start";
    EXPECT_LE(p.z + Scenery::FrontDepth * 0.5f, -2.0f) << "in front of the ground body's face";
    EXPECT_GE(p.z, Scenery::FrontFar);
  }
  struct Case {
    float roadTop, groundTop;
  };
  for (const Case& c : {Case{2.0f, -12.0f}, Case{-8.0f, -12.0f}, Case{30.0f, -5.0f}, Case{-11.0f, -12.0f}}) {
    for (const auto& p : props) {
      const Scenery::Prop sized = Scenery::FrontSize(p, c.roadTop, c.groundTop);
      EXPECT_LE(c.groundTop + sized.height, c.roadTop - Scenery::FrontClearance) << c.roadTop;
      EXPECT_LE(sized.width, Scenery::FrontMaxWidth);
      EXPECT_GE(sized.width, 0.0f);
    }
  }
  EXPECT_LE(Scenery::FrontSize(props.front(), -12.5f, -12.0f).height, 0.0f) << "a road at the plane leaves no room";
}

}  // namespace
}  // namespace orvane
