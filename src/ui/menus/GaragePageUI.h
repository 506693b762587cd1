#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace orvane {

class GarageElement;

// The garage list: one entry per car.
class GaragePageUI : public platform::Component {
 public:
  std::vector<GarageElement*> GarageElements;

  // Refreshes every entry, in list order.
  void RefreshGarage();
};

}  // namespace orvane
