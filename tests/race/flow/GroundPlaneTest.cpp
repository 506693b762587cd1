#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/ShapeRenderer.h"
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


// The lowest point is that of the drawn triangles, for every kind of shape, tilted or not,
// including outlines whose mesh is short of their points.
TEST(GroundPlane, LowestPointIsThatOfTheDrawnTriangles) {
  using platform::ShapeRenderer;
  using platform::Vector2;
  using platform::Vector3;
  const std::vector<std::function<void(ShapeRenderer&)>> shapes = {
      [](ShapeRenderer& r) { r.SetPolygon({{-3, 1}, {4, -2}, {5, 6}, {0, 2}}, 2.0f); },
      [](ShapeRenderer& r) { r.SetPolygon({{5, 6}, {4, -2}, {-3, 1}}, -1.5f); },  // clockwise, negative depth
      [](ShapeRenderer& r) { r.SetPolygon({{0, 0}, {0, 0}, {1, -1}, {1, -1}, {2, 3}}, 1.0f); },
      [](ShapeRenderer& r) { r.SetPolygon({{0, -9}, {2, -1}, {4, 3}}, 1.0f); },  // on one line: no caps
      [](ShapeRenderer& r) { r.SetPolygon({{0, -9}, {1, 0}, {3, 2}}, 0.0f); },   // flat: caps only
      [](ShapeRenderer& r) { r.SetPolygon({{1, -7}, {1, -7}, {1, -7}}, 1.0f); },  // one point: nothing
      [](ShapeRenderer& r) { r.SetPolygon({{0, -8}, {1, 0}}, 1.0f); },          // too short: nothing
      [](ShapeRenderer& r) { r.SetBox(Vector3(2, 3, 4)); },
      [](ShapeRenderer& r) { r.SetCylinder(1.5f, 0.5f, 7); },
      [](ShapeRenderer& r) { r.SetSphere(2.0f, 9); },
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (const float tilt : {0.0f, 35.0f}) {
      platform::Runtime runtime;
      platform::GameObject* root = runtime.CreateObject("Level");
      platform::GameObject* piece = runtime.CreateObject("Piece");
      piece->transform().SetParent(&root->transform());
      piece->transform().SetPosition(Vector3(1, -2, 0.5f));
      piece->transform().SetEulerAngles(Vector3(tilt, 20.0f, tilt));
      auto& shape = piece->AddComponent<ShapeRenderer>();
      shapes[i](shape);
      std::optional<float> expected;
      const glm::mat4 toWorld = shape.transform().localToWorldMatrix();
      for (const Vector3& v : shape.mesh().vertices) {
        const float y = (toWorld * glm::vec4(v, 1.0f)).y;
        if (!expected || y < *expected) expected = y;
      }
      EXPECT_EQ(GroundPlane::LowestPoint(*root), expected) << "shape " << i << ", tilt " << tilt;
    }
  }
}

}  // namespace
}  // namespace orvane
