#pragma once

#include "platform/device/HapticKind.h"

namespace orvane::platform {

class IHaptics {
 public:
  virtual ~IHaptics() = default;

  // Sets up / releases the haptic engine; feedback asked for outside these is dropped quietly.
  virtual void Initialize() = 0;
  virtual void Release() = 0;

  // The device's plain vibration.
  virtual void VibrateDevice() = 0;
  // The haptics service's default vibration.
  virtual void Vibrate() = 0;
  // amplitude on the 1-255 scale phones use.
  virtual void Vibrate(int milliseconds, int amplitude) = 0;
  // Never falls back to a plain vibration where the kind is not supported.
  virtual void Haptic(HapticKind kind) = 0;
};

}  // namespace orvane::platform
