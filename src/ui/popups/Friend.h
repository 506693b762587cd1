#pragma once

#include <memory>
#include <string>

#include "platform/device/FacebookPictureResult.h"

namespace orvane {

// A friend who plays, with their picture once it has arrived.
struct Friend {
  std::string FacebookId;
  std::string UserId;
  std::string Nickname;
  int Trophy = 0;
  std::shared_ptr<const platform::FacebookPictureResult> ProfilePicture;
};

}  // namespace orvane
