#include <cmath>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "race/CarShadow.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using CarShadowTest = RaceFixture;

// The way a patch's flat face looks, in the world.
Vector3 FaceOf(const GameObject& patch) { return Rotation::Rotate(patch.transform().rotation(), Vector3(0, 0, -1)); }

// A car held still `lift` above where it would stand on flat ground (top at y = 0).
struct Held {
  RaceWorld world;
  Car* car = nullptr;
  CarShadow* shadow = nullptr;
  Held(const std::string& track, Vector2 at) {
    world.LoadTrack(track);
    car = &world.MakeCar(at);
    car->FreezeCar(true);
    world.Step(2);
    shadow = car->GetComponent<CarShadow>();
  }
};

TEST_F(CarShadowTest, PatchesLieFlatOnTheGroundBelowAndFadeAsTheCarRises) {
  struct Case {
    float lift;
    float darkness;  // share of each patch's full darkness; 0 = not drawn
  };
  // Gone at CarShadow::FadeHeight (4) above the resting height.
  const Case cases[] = {{0.0f, 1.0f}, {1.0f, 0.56f}, {2.0f, 0.25f}, {4.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lift);
    Held held("flat.json", {10, RestHeight() + c.lift});
    ASSERT_NE(held.shadow, nullptr);
    ASSERT_EQ(held.shadow->Patches().size(), 5u) << "three layers under the body, one patch per axle";
    for (const CarShadow::Patch& patch : held.shadow->Patches()) {
      ASSERT_TRUE(patch.object);
      SCOPED_TRACE(patch.object->name());
      if (c.darkness == 0.0f) {
        EXPECT_FALSE(patch.shape->visible());
        continue;
      }
      ASSERT_TRUE(patch.shape->visible());
      const Vector3 at = patch.object->transform().position();
      const Vector3 from = held.car->transform().TransformPoint(Vector3(patch.from, 0));
      EXPECT_NEAR(at.x, from.x, 1e-3f) << "straight below";
      EXPECT_NEAR(at.y, CarShadow::Lift, 1e-3f) << "on the ground, not under the car";
      EXPECT_NEAR(at.z, 0.0f, 1e-6f);
      const Vector3 face = FaceOf(*patch.object);
      EXPECT_NEAR(face.y, 1.0f, 1e-4f) << "facing up";
      EXPECT_NEAR(patch.material->color().a / patch.alpha, c.darkness, 0.01f);
      EXPECT_TRUE(patch.material->unlit());
    }
  }
}

// On the ramp of ramp.json (from (20, 0) up to (32, 4)) each patch lies in the slope's plane.
TEST_F(CarShadowTest, PatchesFollowTheSlopeBelow) {
  Held held("ramp.json", {26, 4});
  const Vector2 normal = glm::normalize(Vector2(-4, 12));
  for (const CarShadow::Patch& patch : held.shadow->Patches()) {
    SCOPED_TRACE(patch.object->name());
    ASSERT_TRUE(patch.shape->visible());
    const Vector3 face = FaceOf(*patch.object);
    EXPECT_NEAR(face.x, normal.x, 1e-3f);
    EXPECT_NEAR(face.y, normal.y, 1e-3f);
    const Vector3 at = patch.object->transform().position() - Vector3(normal * CarShadow::Lift, 0);
    EXPECT_NEAR(at.y, (at.x - 20.0f) / 3.0f, 1e-3f) << "on the ramp's surface";
  }
}

// The menu shows the waiting car off the race lane (MenuCarPose); its shadow must lie under it there.
TEST_F(CarShadowTest, PatchesStayAtTheCarsDepth) {
  Held held("flat.json", {10, RestHeight()});
  Transform& t = held.car->transform();
  t.SetPosition(Vector3(t.position().x, t.position().y, 4.0f));
  held.world.Step(1);
  for (const CarShadow::Patch& patch : held.shadow->Patches()) {
    ASSERT_TRUE(patch.shape->visible()) << patch.object->name();
    EXPECT_NEAR(patch.object->transform().position().z, 4.0f, 1e-4f) << patch.object->name();
  }
}

TEST_F(CarShadowTest, GoesWithTheCarsBodyAndWithTheCar) {
  Held held("flat.json", {10, RestHeight()});
  held.car->StartCar();
  held.world.Step(2);
  held.car->ExplodeCar();
  ASSERT_TRUE(held.car->IsExploded());
  held.world.Step(1);
  std::vector<ObjectRef<GameObject>> patches;
  for (const CarShadow::Patch& patch : held.shadow->Patches()) {
    EXPECT_FALSE(patch.shape->visible()) << patch.object->name();
    patches.push_back(patch.object);
  }
  held.world.runtime.Destroy(&held.car->gameObject());
  held.world.Step(2);
  for (const auto& patch : patches) EXPECT_FALSE(patch) << "destroyed with the car";
}

}  // namespace
}  // namespace orvane::racetest
