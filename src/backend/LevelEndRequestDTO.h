/*
 * Body of the level end message; BuildSignedRequest needs the salt member, which it fills before
 * serializing.
 */
#pragma once

#include <string>

#include "platform/io/Json.h"

namespace orvane {

struct LevelEndRequestDTO {
  std::string salt;
  int levelId = 0;
  int appVersion = 0;
  bool win = false;
  std::string userId;

  ORVANE_RECORD(salt, levelId, appVersion, win, userId)
};

}  // namespace orvane
