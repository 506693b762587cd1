#include "services/FacebookController.h"

namespace orvane {

}  // namespace orvane
