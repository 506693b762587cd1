/*
 * Body of the level start message, filled by BuildLevelStartRequest and salted just before
 * signing.
 */
#pragma once

#include <string>

#include "platform/io/Json.h"

namespace orvane {

struct LevelStartRequestDTO {
  std::string salt;
  int levelId = 0;
  int appVersion = 0;
  std::string userId;

  ORVANE_RECORD(salt, levelId, appVersion, userId)
};

}  // namespace orvane
