#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

class Car;

// Turns the first touch on the screen into press (true) and release (false) notifications while
// a car is set. Moved, stationary and cancelled touches raise nothing.
class InputController : public platform::Component {
 public:
  platform::Event<bool> OnTouch;

  void SetCar(Car* car);
  Car* car() const;

  void Update() override;

 private:
  platform::ObjectRef<Car> _car;
};

}  // namespace orvane
