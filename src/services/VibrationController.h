#pragma once

#include "platform/core/Component.h"

namespace orvane {

class VibrationController : public platform::Component {
 public:
  void TriggerHaptic();
  void TriggerVibrate();
};

}  // namespace orvane
