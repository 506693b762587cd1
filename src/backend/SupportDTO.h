/*
 * Plain data for a support message: email, text and game identifier.
 */
#pragma once

#include <string>

#include "platform/io/Json.h"

namespace orvane {

struct SupportDTO {
  std::string email;
  std::string content;
  std::string gameID = "peltacup";

  ORVANE_RECORD(email, content, gameID)
};

}  // namespace orvane
