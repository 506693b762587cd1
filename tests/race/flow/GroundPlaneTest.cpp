#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/GameObject.h"
#include "race/GroundPlane.h"
#include "race/Level.h"
#include "race/flow/FlowSession.h"

namespace orvane {
namespace {

using test::FlowSession;

// A road that runs far downhill, below where the scene keeps its ground plane.
constexpr const char* DeepLevel = R"json({
  "Level": {"Id": 4, "Version": 1, "FinishLine": "Finish"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [0, 0], "Material": "Road",
     "Shape": {"Type": "Polygon", "Points": [[-12, 0], [20, 0], [80, -30], [120, -30], [120, -40], [-12, -40]]}},
    {"Kind": "Finish", "Name": "Finish", "Position": [110, -27], "Shape": {"Type": "Box", "Size": [1, 6]}}
  ]
})json";

GroundPlane& Plane(FlowSession& s) { return *s.h.runtime().FindObjectOfType<GroundPlane>(); }
float PlaneTop(FlowSession& s) { return Plane(s).transform().position().y + 0.5f * Plane(s).Thickness; }
float LevelBottom(FlowSession& s) { return *GroundPlane::LowestPoint(s.Flow().CurrentLevel()->gameObject()); }

TEST(GroundPlane, LiesBelowADeepLevelAndBackAtItsPlaceUnderAShallowOne) {
  FlowSession s;
  std::ofstream(s.LevelsDir() / "Level4.json") << DeepLevel;
  ASSERT_TRUE(s.BootAt(4));
  s.h.Frames(2);
  EXPECT_FLOAT_EQ(LevelBottom(s), -40.0f);
  EXPECT_NEAR(PlaneTop(s), -40.0f - GroundPlane::Clearance, 1e-3f);
  const float rest = -12.0f;  // where the scene puts it

  // The next load plays the shallow level 1 and the plane goes back to its place.
  s.Users().SetLevel(1);
  ASSERT_TRUE(s.PlayAndFail());
  s.h.Frames(2);
  ASSERT_EQ(s.Flow().CurrentLevel()->Id, 1);
  EXPECT_GT(LevelBottom(s), rest);
  EXPECT_NEAR(Plane(s).transform().position().y, rest, 1e-3f);
}

}  // namespace
}  // namespace orvane
