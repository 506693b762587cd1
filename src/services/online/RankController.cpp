#include "services/online/RankController.h"

namespace orvane {

}  // namespace orvane
