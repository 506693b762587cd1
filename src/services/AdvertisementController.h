#pragma once

#include "platform/core/Component.h"

namespace orvane {

class AdvertisementController : public platform::Component {
 public:
  // Takes its references from the hub and starts the ad mediation; returns at once.
  void Init();
};

}  // namespace orvane
