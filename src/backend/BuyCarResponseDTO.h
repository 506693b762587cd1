#pragma once

#include "backend/BaseDTO.h"
#include "backend/BuyCarStatus.h"
#include "platform/io/Json.h"

namespace orvane {

// salt is the backend's salt of the answer signature; gold is the player's gold as the backend
// has it after the operation.
struct BuyCarResponseDTO : BaseDTO {
  bool success = false;
  BuyCarStatus status = BuyCarStatus::NOT_ENOUGH_GOLD;
  int gold = 0;

  ORVANE_RECORD_WITH_BASE(BaseDTO, success, status, gold)
};

}  // namespace orvane
