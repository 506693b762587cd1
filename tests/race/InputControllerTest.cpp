/*
 * Feeds pointer states into Input and records what InputController passes on through OnTouch,
 * where true is a press and false a release. Touches count only once a car is set.
 */
#include <vector>

#include "RaceFixture.h"
#include "platform/core/Input.h"
#include "race/InputController.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using InputControllerTest = RaceFixture;

TEST_F(InputControllerTest, FirstTouchPressesAndReleases) {
  GameObject* object = runtime.CreateObject("Input");
  auto& controller = object->AddComponent<InputController>();
  std::vector<bool> heard;
  controller.OnTouch.Add([&heard](bool down) { heard.push_back(down); });
  Input& input = runtime.Get<Input>();

  // A full press and release before SetCar must leave no trace, not even a late release.
  input.SetPointer(0, true, {100, 100});
  Step();
  input.SetPointer(0, false, {100, 100});
  Step();
  EXPECT_TRUE(heard.empty()) << "no car, no touches";

  Car& car = MakeCar({0, 5});
  controller.SetCar(&car);
  input.SetPointer(0, true, {100, 100});
  Step();
  Step(3);  // held: stationary frames raise nothing
  input.SetPointer(0, false, {100, 100});
  Step();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  input.SetPointer(0, true, {100, 100});
  Step();
  // Cancelling gives no pointer-up, yet the listener must still hear a release or the press would
  // never end.
  input.CancelPointers();
  Step();
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false})) << "a cancelled touch ends the press";
  Step(3);
  EXPECT_EQ(heard.size(), 4u) << "and only once";

  // The controller must not keep pointing at a destroyed car.
  runtime.Destroy(&car.gameObject());
  Step();
  EXPECT_EQ(controller.car(), nullptr);
}

}  // namespace
}  // namespace orvane::racetest
