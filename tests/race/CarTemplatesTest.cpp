/*
 * Follows the cars from design data to objects in the world. The first test checks the design
 * list, the spawn list made from it and the template registry against each other by id. The second
 * builds every design and inspects the parts that the race code reaches through the Car component.
 * The last two check that a car takes its stats from the hub's configuration, and what it falls
 * back to when a level there is out of range.
 */
#include <set>
#include <string>
#include <tuple>

#include "RaceFixture.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "race/AudioSource.h"
#include "race/CarStuckDetector.h"
#include "race/CarTopPart.h"
#include "race/RotateCountText.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using CarTemplatesTest = RaceFixture;

TEST_F(CarTemplatesTest, TwentyEightCarsInIdOrderEachItsOwnLook) {
  const auto& designs = CarTemplates::Designs();
  // Asserted, not merely expected, because the list checks further down index designs with the
  // same numbers.
  ASSERT_EQ(designs.size(), 28u);
  std::set<std::string> names;
  std::set<std::tuple<float, float, float>> colours;
  std::set<std::size_t> shapes;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    EXPECT_EQ(designs[i].CarId, static_cast<int>(i));
    names.insert(designs[i].CarName);
    colours.insert({designs[i].BodyColor.r, designs[i].BodyColor.g, designs[i].BodyColor.b});
    // A rough fingerprint of the body outline: its point count, the x of its first point and the y
    // of its last. Cars sharing a body style fall into one entry, so far fewer than 28 are
    // expected below.
    shapes.insert(std::hash<std::string>{}(std::to_string(designs[i].BodyOutline.size()) +
                                           std::to_string(designs[i].BodyOutline.front().x) +
                                           std::to_string(designs[i].BodyOutline.back().y)));
    // Three points are the least that enclose an area, and eight is the most a chassis outline may
    // have.
    EXPECT_LE(designs[i].ChassisOutline.size(), 8u);
    EXPECT_GE(designs[i].ChassisOutline.size(), 3u);
  }
  EXPECT_EQ(names.size(), 28u);
  EXPECT_EQ(colours.size(), 28u);
  EXPECT_GE(shapes.size(), 7u) << "several body styles";

  const std::vector<CarTemplate> list = CarTemplates::CarList();
  ASSERT_EQ(list.size(), 28u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].CarId, static_cast<int>(i));
    EXPECT_EQ(list[i].CarName, designs[i].CarName);
    // The recipe name is "Car" plus the id, the same key that the registry is searched with below.
    EXPECT_EQ(list[i].Recipe.name, "Car" + std::to_string(i));
    EXPECT_FALSE(list[i].StoreSprite.empty());
  }
  TemplateRegistry registry;
  CarTemplates::Register(registry);
  EXPECT_NE(registry.Find("Car27"), nullptr);
  EXPECT_NE(registry.Find(RotateCountText::TemplateName), nullptr);
  // Ids run from 0 to 27, so 28 is the first one past the end and yields null instead of a design.
  EXPECT_EQ(CarTemplates::Design(28), nullptr);
}

TEST_F(CarTemplatesTest, EveryCarIsBuiltReadyToRace) {
  ObjectPool& pool = runtime.Get<ObjectPool>();
  for (const CarDesign& design : CarTemplates::Designs()) {
    SCOPED_TRACE(design.CarName);
    GameObject* object = runtime.Instantiate(CarTemplates::MakeTemplate(design), Vector3(0, 50, 0), IdentityRotation());
    Car& car = *object->GetComponent<Car>();
    EXPECT_EQ(car.CarId, design.CarId);
    EXPECT_EQ(car.CarName, design.CarName);
    EXPECT_EQ(car.StoreSprite, design.StoreSprite);
    EXPECT_EQ(car.Torque, 3.0f);
    EXPECT_TRUE(object->CompareTag("Car"));

    Rigidbody2D& body = *car.GetRigidbody();
    EXPECT_EQ(body.mass(), 1.0f);
    EXPECT_EQ(body.centerOfMass(), Vector2(0, 0)) << "centre of mass at the body origin";
    EXPECT_NE(object->GetComponent<PolygonCollider2D>(), nullptr);
    // The wheels are the only circle colliders on a car. Another circle anywhere among its
    // children would break this count.
    const auto wheels = object->GetComponentsInChildren<CircleCollider2D>();
    ASSERT_EQ(wheels.size(), 2u);
    for (CircleCollider2D* wheel : wheels) {
      EXPECT_TRUE(wheel->CompareTag("Car"));
      EXPECT_LE(wheel->friction(), 0.1f) << "wheels slide under the drive force";
      EXPECT_FALSE(wheel->isTrigger());
    }
    auto* roof = object->GetComponentInChildren<CarTopPart>();
    ASSERT_NE(roof, nullptr);
    // The roof part must point back to the very car it was built for. Its collider is a trigger,
    // so it notices contacts without pushing the car.
    EXPECT_EQ(roof->Car, &car);
    EXPECT_TRUE(roof->GetComponent<Collider2D>()->isTrigger());

    ASSERT_NE(car.CarStuckDetector, nullptr);
    ASSERT_NE(car.AccelerateAudioSource, nullptr);
    EXPECT_TRUE(car.AccelerateAudioSource->loop());
    EXPECT_NE(car.ExplodeParticle, nullptr);
    EXPECT_NE(car.ExhaustParticle, nullptr);
    EXPECT_NE(car.ConfettiParticle, nullptr);
    EXPECT_FALSE(car.SpeedUpAudioClip.empty());
    EXPECT_FALSE(car.ExplodeAudioClip.empty());
    ASSERT_NE(car.BodyRenderer, nullptr);
    EXPECT_GE(car.BodyRenderer->GetComponentsInChildren<ShapeRenderer>().size(), 6u);
    // Each painted part is checked, not just the body root, since every renderer has a material of
    // its own to ask.
    for (ShapeRenderer* part : car.BodyRenderer->GetComponentsInChildren<ShapeRenderer>()) {
      EXPECT_FALSE(part->material()->fogged()) << part->gameObject().name() << ": the paint keeps its colour in the race";
    }
    // The next car is built at the same spot, so this one is destroyed and a step is run first.
    runtime.Destroy(object);
    Step();
  }
  EXPECT_GE(pool.AvailableCount(RotateCountText::TemplateName), 1) << "each car warmed the label pool";
}

TEST_F(CarTemplatesTest, CarTakesItsStatsFromTheGarageConfiguration) {
  UseHub();
  Car& weakest = MakeCar({0, 50}, 0, 0);
  // The third argument picks the car id, and the five units between the two cars keep them apart.
  Car& best = MakeCar({5, 50}, 0, 27);
  Step();
  EXPECT_FLOAT_EQ(weakest.Stats().Speed, 15.58f);
  EXPECT_FLOAT_EQ(weakest.Stats().Acceleration, 376.0f);
  EXPECT_FLOAT_EQ(weakest.Stats().BoostForce, 1.15f);
  EXPECT_FLOAT_EQ(weakest.Stats().BoostStorage, 1.0f);
  EXPECT_FLOAT_EQ(best.Stats().Speed, 21.28f);
  EXPECT_FLOAT_EQ(best.Stats().Acceleration, 470.0f);
  // At 50 boost frames per unit of storage, 5.84 is the cap of 292 frames and 1.0 the cap of 50.
  EXPECT_FLOAT_EQ(best.Stats().BoostStorage, 5.84f);
}

TEST_F(CarTemplatesTest, OutOfRangeStatLevelKeepsTheDefaults) {
  // 25 is one above the top level. Acceleration is expected at its default as well, though the
  // logged complaint is about speed alone.
  UseHub({CarConfigDTO{0, 0, 25, 6, 1, 1}});
  Car& car = MakeCar({0, 50});
  Step();
  EXPECT_FLOAT_EQ(car.Stats().Speed, 14.0f);
  EXPECT_FLOAT_EQ(car.Stats().Acceleration, 350.0f);
  EXPECT_TRUE(Logged("speed level 25 is outside 1..24"));
}

}  // namespace
}  // namespace orvane::racetest
