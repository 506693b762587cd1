#pragma once

#include <string>

namespace orvane::platform {

struct FacebookLoginResult {
  bool LoggedIn = false;
  bool Cancelled = false;
  std::string Error;
  // Kept in memory only; never log it.
  std::string AccessToken;
  std::string UserId;
};

}  // namespace orvane::platform
