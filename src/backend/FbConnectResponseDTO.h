#pragma once

#include <string>

#include "backend/BaseDTO.h"
#include "platform/io/Json.h"

namespace orvane {

// The backend account linked to the Facebook identity; password is that account's password.
struct FbConnectResponseDTO : BaseDTO {
  bool success = false;
  std::string userId;
  std::string password;
  std::string nickname;
  int trophy = 0;

  ORVANE_RECORD_WITH_BASE(BaseDTO, success, userId, password, nickname, trophy)
};

}  // namespace orvane
