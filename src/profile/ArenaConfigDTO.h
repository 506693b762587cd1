/*
 * Carries one arena's base trophy and gold rewards as a JSON record; the two-argument constructor
 * lists a single reward.
 */
#pragma once

#include <vector>

#include "platform/io/Json.h"

namespace orvane {

struct ArenaConfigDTO {
  std::vector<int> rewardGolds;
  int baseTrophy = 0;

  ArenaConfigDTO() = default;
  ArenaConfigDTO(int trophy, int firstReward) : rewardGolds{firstReward}, baseTrophy(trophy) {}

  ORVANE_RECORD(rewardGolds, baseTrophy)
};

}  // namespace orvane
