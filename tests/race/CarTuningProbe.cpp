/*
 * Drives a car at ramp.json with the touch held down and prints its motion, contacts and rotation
 * state every tenth step, for reading by eye; it asserts nothing.
 */
#include <cstdio>

#include "RaceFixture.h"

namespace orvane::racetest {
namespace {

using CarTuningProbe = RaceFixture;

// The DISABLED_ prefix makes gtest skip this unless disabled tests are asked for.
TEST_F(CarTuningProbe, DISABLED_Drive) {
  LoadTrack("ramp.json");
  Car& car = ReadyCar(-15);
  car.SetAsMyCar();
  car.StartCar();
  car.InputDown();
  auto* body = car.GetRigidbody();
  for (int i = 0; i < 400; ++i) {
    Step();
    if (i % 10 == 0) {
      std::printf("%3d x=%.2f y=%.2f v=%.2f a=%.1f g=%d rot=%d dr=%.1f ex=%d\n", i, body->position().x,
                  body->position().y, glm::length(body->velocity()), body->rotation(), car.TouchGroundCount(),
                  car.RotateCount(), car.deltaRotate, car.IsExploded());
    }
  }
}

}  // namespace
}  // namespace orvane::racetest
