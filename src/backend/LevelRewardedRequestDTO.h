#pragma once

#include <string>

#include "platform/io/Json.h"

namespace orvane {

// Carries no user id.
struct LevelRewardedRequestDTO {
  std::string salt;
  int levelId = 0;
  int appVersion = 0;

  ORVANE_RECORD(salt, levelId, appVersion)
};

}  // namespace orvane
