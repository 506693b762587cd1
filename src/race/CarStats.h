#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/CarConfigDTO.h"

namespace orvane {

class ConfigController;

// The four performance values a car drives with, taken from the per-level stat tables.
struct CarStats {
  float Speed = 14.0f;          // top speed, world units per second
  float Acceleration = 350.0f;  // drive-force factor
  float BoostForce = 1.15f;
  float BoostStorage = 1.0f;

  // The table entries at level - 1 of each stat. Nothing when a level lies outside a table;
  // `error` then says which.
  static std::optional<CarStats> FromLevels(const std::vector<float>& speedTable,
                                            const std::vector<float>& accelerationTable,
                                            const std::vector<float>& boostForceTable,
                                            const std::vector<float>& boostStorageTable, const CarConfigDTO& levels,
                                            std::string* error = nullptr);
  static std::optional<CarStats> FromConfig(const ConfigController& config, const CarConfigDTO& levels,
                                            std::string* error = nullptr);
};

}  // namespace orvane
