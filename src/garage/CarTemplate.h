#pragma once

#include <string>

#include "platform/core/Template.h"

namespace orvane {

// A car as the garage lists it: what the garage views show, and the recipe the race builds the
// car from.
struct CarTemplate {
  int CarId = 1;
  std::string CarName;
  // Name of the picture shown by the dialogs.
  std::string StoreSprite;
  platform::Template Recipe;
};

}  // namespace orvane
