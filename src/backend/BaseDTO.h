#pragma once

#include <string>

#include "platform/io/Json.h"

namespace orvane {

// Base of the backend messages that carry the per-request salt as their first member.
struct BaseDTO {
  std::string salt;

  ORVANE_RECORD(salt)
};

}  // namespace orvane
