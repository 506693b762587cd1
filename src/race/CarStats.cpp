/*
 * Turns four upgrade levels into the numbers a car drives with, by looking each one up in its own
 * table. FromConfig only supplies the tables from the configuration. FromLevels does the work
 * through Pick and stops at the first level without an entry, so a caller gets a complete set or
 * nothing.
 */
#include "race/CarStats.h"

#include "profile/ConfigController.h"

namespace orvane {

namespace {

bool Pick(const std::vector<float>& table, int level, const char* name, float& out, std::string* error) {
  if (level >= 1 && level <= static_cast<int>(table.size())) {
    // Levels count from 1: in a table of 5 entries level 1 reads index 0 and level 5 index 4,
    // while 0 and 6 are refused. An empty table refuses every level.
    out = table[static_cast<std::size_t>(level - 1)];
    return true;
  }
  if (error) {
    *error = std::string(name) + " level " + std::to_string(level) + " is outside 1.." + std::to_string(table.size());
  }
  return false;
}

}  // namespace

std::optional<CarStats> CarStats::FromLevels(const std::vector<float>& speedTable,
                                             const std::vector<float>& accelerationTable,
                                             const std::vector<float>& boostForceTable,
                                             const std::vector<float>& boostStorageTable, const CarConfigDTO& levels,
                                             std::string* error) {
  CarStats stats;
  if (!Pick(speedTable, levels.speed, "speed", stats.Speed, error)) return std::nullopt;
  if (!Pick(accelerationTable, levels.acceleration, "acceleration", stats.Acceleration, error)) return std::nullopt;
  if (!Pick(boostForceTable, levels.boostForce, "boost force", stats.BoostForce, error)) return std::nullopt;
  if (!Pick(boostStorageTable, levels.boostStorage, "boost storage", stats.BoostStorage, error)) return std::nullopt;
  return stats;
}

std::optional<CarStats> CarStats::FromConfig(const ConfigController& config, const CarConfigDTO& levels,
                                             std::string* error) {
  return FromLevels(config.SpeedLevelInfos(), config.AccelerationLevelInfos(), config.BoostForceLevelInfos(),
                    config.BoostStorageLevelInfos(), levels, error);
}

}  // namespace orvane
