#include "services/NotificationController.h"

namespace orvane {

}  // namespace orvane
