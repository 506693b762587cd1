#pragma once

#include <string>

namespace orvane::platform {

// A friend who also plays, as the social service lists them.
struct FacebookFriend {
  std::string FacebookId;
  std::string UserId;
  std::string Nickname;
  int Trophy = 0;
};

}  // namespace orvane::platform
