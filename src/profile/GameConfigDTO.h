/*
 * Bundles the arena and car configuration lists into one record for the JSON layer.
 */
#pragma once

#include <vector>

#include "platform/io/Json.h"
#include "profile/ArenaConfigDTO.h"
#include "profile/CarConfigDTO.h"

namespace orvane {

struct GameConfigDTO {
  std::vector<ArenaConfigDTO> arenaConfigs;
  std::vector<CarConfigDTO> carConfigs;

  ORVANE_RECORD(arenaConfigs, carConfigs)
};

}  // namespace orvane
