#pragma once

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/device/IHaptics.h"

struct _SDL_GameController;

namespace orvane::platform::desktop {

// Haptic feedback as game-controller rumble. Without a pad (or before Initialize) every request
// is a counted no-op, so tests and pad-less machines can still see that feedback was asked for.
class RumbleHaptics : public IHaptics {
 public:
  explicit RumbleHaptics(Log& log = Log::Global());
  ~RumbleHaptics() override;
  RumbleHaptics(const RumbleHaptics&) = delete;
  RumbleHaptics& operator=(const RumbleHaptics&) = delete;

  void Initialize() override;
  void Release() override;
  void VibrateDevice() override;
  void Vibrate() override;
  void Vibrate(int milliseconds, int amplitude) override;
  void Haptic(HapticKind kind) override;

  int NoOpCount() const { return _noOpCount; }
  int RumbleCount() const { return _rumbleCount; }
  bool HasPad() const { return _pad != nullptr; }

 private:
  // strength in [0, 1]; low drives the heavy motor, high the light one.
  void Rumble(float low, float high, int milliseconds);
  bool FindPad();
  void Close();

  Log& _log;
  _SDL_GameController* _pad = nullptr;
  bool _initialized = false;
  bool _ownsSubsystem = false;
  int _noOpCount = 0;
  int _rumbleCount = 0;
};

}  // namespace orvane::platform::desktop
