#pragma once

#include <string>

#include "platform/io/Json.h"

namespace orvane {

// Answer to a support ticket; only success and data are read.
struct SyncResponseDTO {
  std::string data;
  std::string hash;
  std::string salt;
  bool success = false;

  ORVANE_RECORD(data, hash, salt, success)
};

}  // namespace orvane
