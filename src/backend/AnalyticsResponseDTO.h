#pragma once

#include "platform/io/Json.h"

namespace orvane {

// Answer to the level messages.
struct AnalyticsResponseDTO {
  bool success = false;

  ORVANE_RECORD(success)
};

}  // namespace orvane
