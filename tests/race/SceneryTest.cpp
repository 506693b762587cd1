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

}  // namespace
}  // namespace orvane
