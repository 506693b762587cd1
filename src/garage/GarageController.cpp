/*
 * Answers questions about cars by combining the car list with the configuration and the player's
 * inventory. Users and Config supply the two other controllers, and the lookups fall back when a
 * controller is missing or an id is unmatched. A price is the price field of whatever entry
 * GetCarConfig settles on.
 */
#include "garage/GarageController.h"

#include <algorithm>

#include "boot/ControllerManager.h"
#include "profile/ConfigController.h"
#include "profile/UserController.h"

namespace orvane {

void GarageController::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _userController = hub->UserController;
    _configController = hub->ConfigController;
  }
}

UserController* GarageController::Users() {
  // Retried on each call while null, so a query made before Start still finds the controller once
  // the hub has it.
  if (_userController == nullptr && ControllerManager::Instance != nullptr) {
    _userController = ControllerManager::Instance->UserController;
  }
  return _userController;
}

ConfigController* GarageController::Config() {
  if (_configController == nullptr && ControllerManager::Instance != nullptr) {
    _configController = ControllerManager::Instance->ConfigController;
  }
  return _configController;
}

const CarTemplate* GarageController::GetCarFromId(int carId) const {
  if (CarList.empty()) return nullptr;
  auto match =
      std::find_if(CarList.begin(), CarList.end(), [carId](const CarTemplate& car) { return car.CarId == carId; });
  if (match != CarList.end()) return &*match;
  // With ids 0 to 4, id 9 gives the last car and -1 the first.
  if (carId > static_cast<int>(CarList.size()) - 1) return &CarList.back();
  return &CarList.front();
}

CarConfigDTO GarageController::GetCarConfig(int id) {
  ConfigController* config = Config();
  if (config == nullptr || config->CarConfigList().empty()) return CarConfigDTO{};
  const std::vector<CarConfigDTO>& list = config->CarConfigList();
  auto match = std::find_if(list.begin(), list.end(), [id](const CarConfigDTO& entry) { return entry.id == id; });
  return match != list.end() ? *match : list.back();
}

int GarageController::GetCarPrice(int carID) { return GetCarConfig(carID).price; }

bool GarageController::IsCarPurchased(int carId) {
  // Tested before the record, so car 0 counts as owned even when no user controller is available.
  if (carId == 0) return true;
  UserController* users = Users();
  if (users == nullptr) return false;
  const std::vector<int>& inventory = users->GetCarInventory();
  return std::find(inventory.begin(), inventory.end(), carId) != inventory.end();
}

int GarageController::GetRewardCarId() {
  UserController* users = Users();
  if (users == nullptr) return -1;
  const std::vector<int>& inventory = users->GetCarInventory();
  for (int i = 1; i < static_cast<int>(CarList.size()); ++i) {
    // The index doubles as the id: with five cars and an inventory of 1, 2 and 4 the answer is 3;
    // owning 1 to 4 gives -1.
    if (std::find(inventory.begin(), inventory.end(), i) == inventory.end()) return i;
  }
  return -1;
}

}  // namespace orvane
