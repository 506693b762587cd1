#include "services/AdvertisementController.h"

namespace orvane {

void AdvertisementController::Init() {}

}  // namespace orvane
