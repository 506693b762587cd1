/*
 * Drives cars through the physics world and checks the forces behind the motion. The early tests
 * start a car, skip the step that merely consumes the start, then compare the velocity after one
 * step with a value worked out by hand. Later ones cover the air spin, accelerator zones and whole
 * drives over slopes and a ramp. Tests with several cases build a RaceWorld per case, so no speed,
 * contact or counter leaks from one into the next.
 */
#include <cmath>

#include "RaceFixture.h"
#include "platform/core/Mathf.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "race/CarStuckDetector.h"
#include "race/RaceSounds.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using CarDriveTest = RaceFixture;

// Velocity after one step of linear drag 0.1.
float Dragged(float v) { return v / (1.0f + 0.02f * Car::RespawnDrag); }

TEST_F(CarDriveTest, HoldingFromTheStartDrivesFromTheSecondStep) {
  LoadTrack("ice.json");
  Car& car = ReadyCar();
  Rigidbody2D& body = *car.GetRigidbody();
  // The push depends on the number of contacts, so the hand-worked values hold only if the car has
  // settled on both wheels.
  ASSERT_EQ(car.TouchGroundCount(), 2) << "both wheels on the road";
  car.InputDown();
  car.StartCar();

  Step();
  EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4f) << "the first step only consumes the start";
  EXPECT_FALSE(car.IsAccelerating());
  EXPECT_FALSE(car.ExhaustParticle->isPlaying());

  Step();
  // 0.02 s x 350 = 7 units of force on mass 1 for one step.
  EXPECT_NEAR(body.velocity().x, Dragged(0.14f), 1e-4f);
  EXPECT_TRUE(car.IsAccelerating());
  EXPECT_TRUE(car.ExhaustParticle->isPlaying());
}

TEST_F(CarDriveTest, NoForceAtTopSpeedButExhaustAndStuckCounterRun) {
  struct Case {
    float speedBelowTop;
    bool pushed;
  };
  // Exactly at the top, just below it and 0.5 above it. The middle case gets the full 0.14 and
  // ends above the top speed: the limit decides whether to push, not how much.
  for (const Case c : {Case{0.0f, false}, Case{0.01f, true}, Case{-0.5f, false}}) {
    SCOPED_TRACE(c.speedBelowTop);
    RaceWorld f;
    f.LoadTrack("ice.json");
    Car& car = f.ReadyCar();
    car.InputDown();
    car.StartCar();
    // One step consumes the start and one drives, so the counter read below belongs to a car
    // already accelerating.
    f.Step(2);
    Rigidbody2D& body = *car.GetRigidbody();
    const float top = car.Stats().Speed;
    const float v0 = top - c.speedBelowTop;
    body.SetVelocity({v0, 0});
    const int forcesBefore = car.CarStuckDetector->ForceAddedCount();
    f.Step();
    EXPECT_NEAR(body.velocity().x, Dragged(c.pushed ? v0 + 0.14f : v0), 1e-4f);
    EXPECT_TRUE(car.ExhaustParticle->isPlaying());
    // The counter rises by one in all three cases, including the two where no force changes the
    // velocity.
    EXPECT_EQ(car.CarStuckDetector->ForceAddedCount(), forcesBefore + 1);
  }
}

TEST_F(CarDriveTest, TwoContactsPushBetweenForwardAndDown) {
  // Weightless, touching static pegs on its roof: the push along -up moves the car away from
  // them, so the whole force shows in the velocity.
  for (int pegs : {1, 2}) {
    SCOPED_TRACE(pegs);
    RaceWorld f;
    // Without gravity, the change in velocity over the measured step comes from the push and drag
    // alone.
    f.world().SetGravity({0, 0});
    const Vector2 at(0, 10);
    Car& car = f.MakeCar(at);
    std::vector<Vector2> roof = CarTemplates::Design(0)->ChassisOutline;
    // Highest points first, so the pegs go to the one or two topmost corners of the outline.
    std::sort(roof.begin(), roof.end(), [](const Vector2& a, const Vector2& b) { return a.y > b.y; });
    for (int i = 0; i < pegs; ++i) {
      GameObject* peg = f.runtime.CreateObject("Peg" + std::to_string(i));
      const float r = 0.05f;
      // The centre lies 0.05 + 0.007 above the corner, which leaves a gap of 0.007 that still has
      // to count as a touch, as the assertion on the contact count confirms.
      peg->transform().SetPosition(Vector3(at + roof[static_cast<std::size_t>(i)] + Vector2(0, r + 0.007f), 0));
      peg->AddComponent<CircleCollider2D>().SetRadius(r);
    }
    car.InputDown();
    car.StartCar();
    f.Step();
    ASSERT_EQ(car.TouchGroundCount(), pegs);
    const Vector2 before = car.GetRigidbody()->velocity();
    f.Step();
    const Vector2 change = car.GetRigidbody()->velocity() - before;
    // One contact pushes forward only. With two, an equal share points down, so both components
    // come to 0.14 in size.
    const Vector2 expected = pegs >= 2 ? Vector2(0.14f, -0.14f) : Vector2(0.14f, 0.0f);
    EXPECT_NEAR(change.x, Dragged(expected.x), 1e-4f);
    EXPECT_NEAR(change.y, Dragged(expected.y), 1e-4f);
  }
}

TEST_F(CarDriveTest, AirSpinStartsOnTheSixthAirborneStep) {
  Level& level = LoadTrack("ice.json");
  Car& car = ReadyCar();
  car.InputDown();
  car.StartCar();
  Step(3);
  ASSERT_TRUE(car.IsAccelerating());
  level.gameObject().SetActive(false);  // the road leaves: contacts end now
  ASSERT_EQ(car.TouchGroundCount(), 0);
  Rigidbody2D& body = *car.GetRigidbody();
  // Clears any spin left from driving, so the exact comparison with zero in the loop is fair.
  body.SetAngularVelocity(0);
  for (int airborne = 1; airborne <= 5; ++airborne) {
    Step();
    EXPECT_EQ(body.angularVelocity(), 0.0f) << "airborne step " << airborne;
  }
  EXPECT_TRUE(car.IsAccelerating()) << "still in the wait";
  Step();
  // Torque 3 for one step on inertia 0.15, then one step of angular drag 3.
  const float expected = 3.0f * 0.02f / 0.15f / (1.0f + 0.02f * 3.0f) * Mathf::RAD2DEG;
  // In numbers: 3 x 0.02 / 0.15 = 0.4 rad/s, divided by 1.06 gives about 0.377 rad/s, or 21.6
  // degrees per second.
  EXPECT_NEAR(body.angularVelocity(), expected, 0.01f);
  EXPECT_FALSE(car.IsAccelerating());
  EXPECT_FALSE(car.ExhaustParticle->isPlaying());
}

TEST_F(CarDriveTest, HoldingCancelsRollingBackwards) {
  for (bool pressing : {true, false}) {
    SCOPED_TRACE(pressing);
    RaceWorld f;
    f.LoadTrack("ice.json");
    Car& car = f.ReadyCar();
    car.StartCar();
    if (pressing) car.InputDown();
    f.Step(2);
    // Set after the start is consumed. Released, the car keeps rolling at -3 / 1.002, about
    // -2.994; held, it shows the 0.14 push less drag, with nothing left of the -3.
    car.GetRigidbody()->SetVelocity({-3, 0});
    f.Step();
    // Held: the backward part is dropped and this step's push is all that is left.
    EXPECT_NEAR(car.GetRigidbody()->velocity().x, pressing ? Dragged(0.14f) : Dragged(-3.0f), 1e-4f);
  }
}

TEST_F(CarDriveTest, OverlappingAcceleratorsKickOnce) {
  LoadTrack("accelerators.json");
  Car& car = ReadyCar();
  car.StartCar();
  int kicks = 0;
  car.OnCarAccelerated.Add([&kicks] { ++kicks; });
  Rigidbody2D& body = *car.GetRigidbody();
  body.SetVelocity({5, 0});
  while (body.position().x < 30) Step();
  EXPECT_EQ(kicks, 1) << "zones A and B overlap";
  // 5 plus one kick of 10, less a few seconds of drag; two kicks would be past 20.
  EXPECT_GT(body.velocity().x, 10.5f);
  EXPECT_LT(body.velocity().x, 15.0f);
  EXPECT_EQ(car.TouchAcceleratorCount(), 0) << "left both zones";
  while (body.position().x < 70) Step();
  EXPECT_EQ(kicks, 2) << "a zone entered while in none kicks again";
  int whooshes = 0;
  // One sound per kick, counted over the whole drive, so the overlapping pair adds one and the
  // later zone the other.
  for (const auto& shot : audio->OneShots()) whooshes += shot.Clip == RaceSounds::SpeedUp ? 1 : 0;
  EXPECT_EQ(whooshes, 2);
}

// A straight slope of the given angle from x = 5, rising 6 units, then a plateau.
std::string HillTrack(float degrees) {
  const float rise = 6.0f;
  // The horizontal length of the slope: 6 / tan 30° is about 10.4, so that plateau begins near x =
  // 15.4; at 20° it begins near 21.5.
  const float run = rise / std::tan(degrees * Mathf::DEG2RAD);
  const float top = 5.0f + run;
  return R"({"Level": {"Id": 1, "FinishLine": [80, 6]}, "Pieces": [
    {"Kind": "Ground", "Position": [0, 0], "Shape": {"Type": "Chain", "Loop": true, "Points":
      [[-20, -2], [80, -2], [80, 6], [)" +
         std::to_string(top) + R"(, 6], [5, 0], [-20, 0]]}}]})";
}

TEST_F(CarDriveTest, WeakestCarClimbsModerateSlopesFromRest) {
  for (float degrees : {20.0f, 30.0f}) {
    SCOPED_TRACE(degrees);
    RaceWorld f;
    f.UseHub();
    ASSERT_TRUE(LevelLoader::LoadText(f.runtime, HillTrack(degrees), "hill").ok());
    Car& car = f.ReadyCar(0);
    car.StartCar();
    car.InputDown();
    const float top = 5.0f + 6.0f / std::tan(degrees * Mathf::DEG2RAD);
    Rigidbody2D& body = *car.GetRigidbody();
    // At 0.02 s a step the car has 8 seconds; the bound ends the loop if it gets stuck.
    for (int i = 0; i < 400 && body.position().x < top; ++i) f.Step();
    EXPECT_FALSE(car.IsExploded());
    EXPECT_GE(body.position().x, top) << "reached the top";
    // Height is checked too, since passing x = top inside the hill would not be a climb.
    EXPECT_GT(body.position().y, 6.0f);
  }
}

// Holds on the ground; in the air holds the spin until the turn so far plus what the spin will
// still add reaches about a full turn.
void Autopilot(Car& car) {
  // Called once before each step, as its decision rests on the current contacts and spin.
  Rigidbody2D& body = *car.GetRigidbody();
  if (car.TouchGroundCount() > 0) {
    if (!car.IsPressing()) car.InputDown();
    return;
  }
  // Spin that decays at a rate d still turns by speed / d: 300 degrees per second at drag 3 adds
  // about 100 more, so the finger lifts once deltaRotate passes 240.
  const float stillToTurn = std::fabs(body.angularVelocity()) / body.angularDrag();
  if (car.IsPressing() && car.deltaRotate + stillToTurn > 340.0f) car.InputUp();
}

TEST_F(CarDriveTest, WeakestCarJumpsFlipsLandsAndFinishes) {
  UseHub();
  LoadTrack("ramp.json");
  Car& car = ReadyCar(-15);
  car.SetAsMyCar();
  car.StartCar();
  int rotations = 0;
  car.OnCarRotated.Add([&rotations] { ++rotations; });
  // Ends on the finish, an explosion or after 1200 steps, which is 24 seconds, so a failed jump
  // cannot loop forever.
  for (int i = 0; i < 1200 && !car.IsFinished() && !car.IsExploded(); ++i) {
    Autopilot(car);
    Step();
  }
  EXPECT_FALSE(car.IsExploded());
  EXPECT_TRUE(car.IsFinished());
  EXPECT_GE(rotations, 1);
}

}  // namespace
}  // namespace orvane::racetest
