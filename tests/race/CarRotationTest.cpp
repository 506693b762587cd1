/*
 * Exercises how a car's turning in the air, summed in deltaRotate, becomes counted rotations,
 * "+10" labels, boost frames and the OnCarRotated event. Most tests write deltaRotate directly
 * instead of spinning a body, run one step, and read back the count and what is left over. That
 * works only if the step itself adds no turn, which FloatingCar arranges. The last tests cover
 * what a landing does to the sum and where measuring starts at take-off.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "platform/render/TextMesh.h"
#include "race/RotateCountText.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using CarRotationTest = RaceFixture;

// A car hanging still in a weightless world, its streak primed so the next step adds nothing.
Car& FloatingCar(RaceWorld& f) {
  f.world().SetGravity({0, 0});
  Car& car = f.MakeCar({0, 20});
  // The first airborne step measures from the identity, so it has to be over before lastRotation
  // is set to the present rotation.
  f.Step();
  car.lastRotation = car.transform().rotation();
  return car;
}

std::vector<std::string> LabelTexts(Runtime& runtime) {
  std::vector<std::string> texts;
  for (RotateCountText* label : runtime.FindObjectsOfType<RotateCountText>()) texts.push_back(label->Text->text());
  // Sorting frees the comparisons from the order in which the runtime finds the labels.
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST_F(CarRotationTest, MoreThan350DegreesIsOneRotation) {
  Car& car = FloatingCar(*this);
  car.SetAsMyCar();
  int rotated = 0;
  car.OnCarRotated.Add([&rotated] { ++rotated; });

  car.deltaRotate = 350.0f;
  Step();
  EXPECT_EQ(car.RotateCount(), 0) << "exactly 350 is not a rotation";
  EXPECT_EQ(car.deltaRotate, 350.0f);

  car.deltaRotate = 351.0f;
  Step();
  EXPECT_EQ(car.RotateCount(), 1);
  EXPECT_NEAR(car.deltaRotate, 1.0f, 1e-4f) << "the rest carries on";
  EXPECT_EQ(rotated, 1);
  EXPECT_EQ(LabelTexts(runtime), std::vector<std::string>{"+10"});

  // One rotation takes 350 off 700. The 350 left is exactly on the limit, so it does not count by
  // itself.
  car.deltaRotate = 700.0f;
  Step();
  EXPECT_EQ(car.RotateCount(), 2) << "one rotation per step at most";
  EXPECT_NEAR(car.deltaRotate, 350.0f, 1e-4f);
  EXPECT_EQ(LabelTexts(runtime), (std::vector<std::string>{"+10", "+20"}));

  // The cast drops a fraction of a step, and the two extra steps make up for it.
  Step(static_cast<int>(RotateCountText::LifeSeconds / 0.02f) + 2);
  EXPECT_TRUE(LabelTexts(runtime).empty()) << "labels go back to the pool";
}

TEST_F(CarRotationTest, OnlyThePlayersCarAnnouncesRotations) {
  Car& car = FloatingCar(*this);
  int rotated = 0;
  car.OnCarRotated.Add([&rotated] { ++rotated; });
  car.deltaRotate = 351.0f;
  Step();
  EXPECT_EQ(car.RotateCount(), 1);
  EXPECT_EQ(rotated, 0);
  EXPECT_TRUE(LabelTexts(runtime).empty());
}

TEST_F(CarRotationTest, RockingBackAndForthCounts) {
  Car& car = FloatingCar(*this);
  Rigidbody2D& body = *car.GetRigidbody();
  body.SetRotation(0);
  car.deltaRotate = 0;
  car.lastRotation = IdentityRotation();
  // 30 on the first step, then 60 per swing: 330 after six steps, 390 after seven.
  for (int step = 1; step <= 7; ++step) {
    body.SetRotation(step % 2 == 1 ? 30.0f : -30.0f);
    // Without spin the body turns only by the angles set here, which keeps the sums exact.
    body.SetAngularVelocity(0);
    Step();
    EXPECT_EQ(car.RotateCount(), step < 7 ? 0 : 1) << "step " << step;
  }
  // 30 + 6 x 60 = 390, less the 350 of one rotation, leaves 40. Swings add up by size; signed
  // turns would cancel out.
  EXPECT_NEAR(car.deltaRotate, 40.0f, 0.05f);
}

// Each rotation adds 25 frames up to 50 times the storage stat. At level 7 the fifth rotation
// would reach 125 and stops at 113; at level 24 the twelfth would reach 300 and stops at 292.
TEST_F(CarRotationTest, BoostFramesAreCappedByStorage) {
  struct Case {
    int storageLevel;
    std::vector<int> frames;  // after each rotation
  };
  const Case cases[] = {
      {1, {25, 50, 50}},
      // 2.26 x 50 is 113 in single precision, not 112.
      {7, {25, 50, 75, 100, 113, 113}},
      {24, {25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275, 292, 292}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storageLevel);
    RaceWorld f;
    f.UseHub({CarConfigDTO{0, 0, 6, 6, 1, c.storageLevel}});
    Car& car = FloatingCar(f);
    for (int expected : c.frames) {
      car.deltaRotate = 351.0f;
      f.Step();
      EXPECT_EQ(car.BoostFrame(), expected);
    }
  }
}

TEST_F(CarRotationTest, OneWheelLandingKeepsTheStreakTwoContactsClearIt) {
  struct Case {
    float x;  // over the narrow post (one wheel) or over the floor (both)
    int contacts;
    bool kept;
  };
  for (const Case c : {Case{0.0f, 1, true}, Case{20.0f, 2, false}}) {
    SCOPED_TRACE(c.x);
    RaceWorld f;
    f.LoadTrack("landing.json");
    Car& car = f.MakeCar({c.x, 2.0f});
    car.lastRotation = car.transform().rotation();
    car.deltaRotate = 351.0f;
    f.Step();
    ASSERT_EQ(car.RotateCount(), 1);
    const float rest = car.deltaRotate;
    // The bound ends the loop if the car never lands, and the assertion below then fails.
    for (int i = 0; i < 200 && car.TouchGroundCount() == 0; ++i) f.Step();
    ASSERT_EQ(car.TouchGroundCount(), c.contacts);
    f.Step();  // the first step that begins on the ground
    if (c.kept) {
      EXPECT_EQ(car.RotateCount(), 1);
      EXPECT_EQ(car.deltaRotate, rest);
    } else {
      EXPECT_EQ(car.RotateCount(), 0);
      EXPECT_EQ(car.deltaRotate, 0.0f);
      EXPECT_EQ(car.lastRotation, IdentityRotation());
    }
  }
}

TEST_F(CarRotationTest, FirstAirborneStepAddsTheTiltAtTakeOff) {
  world().SetGravity({0, 0});
  // lastRotation is left alone here, unlike in FloatingCar, so the whole 40 degree tilt counts as
  // turn.
  Car& car = MakeCar({0, 20}, 40.0f);
  Step();
  EXPECT_NEAR(car.deltaRotate, 40.0f, 0.01f) << "measured from the identity after a reset";
}

}  // namespace
}  // namespace orvane::racetest
