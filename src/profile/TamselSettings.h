#pragma once

#include "platform/io/Json.h"

namespace orvane {

// The sound and vibration switches, stored as plain JSON beside the player record.
struct TamselSettings {
  bool IsAudioMuted = false;
  bool IsVibrateMuted = false;

  ORVANE_RECORD(IsAudioMuted, IsVibrateMuted)
};

}  // namespace orvane
