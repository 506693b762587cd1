/*
 * Body of the account link message: the player's token and the Facebook id and access token,
 * besides the inherited salt.
 */
#pragma once

#include <string>

#include "backend/BaseDTO.h"
#include "platform/io/Json.h"

namespace orvane {

struct FbConnectRequestDTO : BaseDTO {
  std::string jwt;
  std::string fbId;
  std::string accessToken;

  ORVANE_RECORD_WITH_BASE(BaseDTO, jwt, fbId, accessToken)
};

}  // namespace orvane
