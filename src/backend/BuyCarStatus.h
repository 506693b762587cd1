#pragma once

namespace orvane {

// Outcome of a car purchase as the backend reports it.
enum class BuyCarStatus : int {
  INVALID_ITEM = -2,
  ALREADY_BOUGHT = -1,
  NOT_ENOUGH_GOLD = 0,
  SUCCESSFUL = 1,
};

}  // namespace orvane
