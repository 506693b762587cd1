#include "race/InputController.h"

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "race/Car.h"

namespace orvane {

using namespace platform;

void InputController::SetCar(Car* car) {
  if (car) {
    _car = car->RefAs<Car>();
  } else {
    _car.Reset();
  }
}

Car* InputController::car() const { return _car.Get(); }

void InputController::Update() {
  if (!_car) return;
  Input& input = runtime().Get<Input>();
  if (input.touchCount() < 1) return;
  const Touch touch = input.GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    OnTouch.Raise(true);
  } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    // A cancelled touch (focus lost, pointer left the window) ends the press too, or the car
    // would go on driving with no finger down.
    OnTouch.Raise(false);
  }
}

}  // namespace orvane
