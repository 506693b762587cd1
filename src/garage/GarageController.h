#pragma once

#include <vector>

#include "garage/CarTemplate.h"
#include "platform/core/Component.h"
#include "profile/CarConfigDTO.h"

namespace orvane {

class UserController;
class ConfigController;

// Which cars exist, which the player owns, what they cost and which one is the next reward.
// Ownership lives in the player record; this controller only reads it.
class GarageController : public platform::Component {
 public:
  // Every car of the game in id order: car i at index i.
  std::vector<CarTemplate> CarList;

  void Start() override;

  // The car with this id; an unmatched id past the last index gives the last car, any other
  // unmatched id the first. Null only when the list is empty.
  const CarTemplate* GetCarFromId(int carId) const;
  // The configuration entry with this id, else the last entry (a zero entry if there is none).
  CarConfigDTO GetCarConfig(int id);
  int GetCarPrice(int carID);
  // Car 0 is always owned; others when listed in the inventory.
  bool IsCarPurchased(int carId);
  // The lowest car id from 1 up that the inventory does not list, or -1.
  int GetRewardCarId();

 private:
  UserController* Users();
  ConfigController* Config();

  UserController* _userController = nullptr;
  ConfigController* _configController = nullptr;
};

}  // namespace orvane
