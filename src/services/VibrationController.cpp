#include "services/VibrationController.h"

namespace orvane {

void VibrationController::TriggerHaptic() {}
void VibrationController::TriggerVibrate() {}

}  // namespace orvane
