/*
 * Body of the car purchase message: the player's token and the car, besides the inherited salt.
 */
#pragma once

#include <string>

#include "backend/BaseDTO.h"
#include "platform/io/Json.h"

namespace orvane {

struct BuyCarRequestDTO : BaseDTO {
  std::string jwt;
  int carId = 0;

  ORVANE_RECORD_WITH_BASE(BaseDTO, jwt, carId)
};

}  // namespace orvane
