#include "backend/NetworkController.h"

namespace orvane {

void NetworkController::Init() {}
void NetworkController::LevelStartRequest(int, int) {}
void NetworkController::LevelEndRequest(int, int, bool) {}

}  // namespace orvane
