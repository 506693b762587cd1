#include "services/online/TournamentController.h"

namespace orvane {

}  // namespace orvane
