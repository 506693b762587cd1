#pragma once

#include "platform/io/Json.h"

namespace orvane {

// A car's price and its four stat levels (1..24, indexes into the configuration's stat tables).
struct CarConfigDTO {
  int id = 0;
  int price = 0;
  int speed = 0;
  int acceleration = 0;
  int boostForce = 0;
  int boostStorage = 0;

  ORVANE_RECORD(id, price, speed, acceleration, boostForce, boostStorage)
};

}  // namespace orvane
