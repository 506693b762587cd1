#include "services/online/CrossPromotionController.h"

namespace orvane {

}  // namespace orvane
