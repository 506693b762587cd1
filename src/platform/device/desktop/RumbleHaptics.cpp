/*
 * Turns haptic requests into game-controller rumble through SDL. The public requests funnel into
 * Rumble, which asks FindPad for a usable controller and counts the outcome as a rumble or a
 * no-op. Initialize has to start the controller subsystem first; Close undoes that, after which
 * Initialize may run again.
 */
#include "platform/device/desktop/RumbleHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace orvane::platform::desktop {

RumbleHaptics::RumbleHaptics(Log& log) : _log(log) {}

RumbleHaptics::~RumbleHaptics() { Close(); }

void RumbleHaptics::Initialize() {
  if (_initialized) return;
  // Set before the attempt, so a failed start is not retried until Close clears the flag.
  _initialized = true;
  // SDL counts subsystem users, so this is safe beside the app's own SDL_Init.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    _log.Warning(std::string("haptics: no game-controller support: ") + SDL_GetError());
    return;
  }
  _ownsSubsystem = true;
  if (FindPad()) _log.Debug(std::string("haptics: rumble on ") + SDL_GameControllerName(_pad));
}

void RumbleHaptics::Release() { Close(); }

void RumbleHaptics::Close() {
  if (_pad != nullptr) {
    // The pad is closed while the subsystem that owns it is still running.
    SDL_GameControllerClose(_pad);
    _pad = nullptr;
  }
  if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  _ownsSubsystem = false;
  _initialized = false;
}

// Runs on each request with a positive duration, so a pad plugged in later is picked up and a
// detached one is closed and replaced by the first that opens.
bool RumbleHaptics::FindPad() {
  if (!_ownsSubsystem) return false;
  if (_pad != nullptr && SDL_GameControllerGetAttached(_pad) == SDL_TRUE) return true;
  if (_pad != nullptr) {
    SDL_GameControllerClose(_pad);
    _pad = nullptr;
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count && _pad == nullptr; ++i) {
    if (SDL_IsGameController(i) == SDL_TRUE) _pad = SDL_GameControllerOpen(i);
  }
  return _pad != nullptr;
}

void RumbleHaptics::Rumble(float low, float high, int milliseconds) {
  if (milliseconds <= 0 || !FindPad()) {
    ++_noOpCount;
    return;
  }
  // Scales to SDL's 16-bit range after clamping: 0.5 becomes 32767 and 1.5 becomes 65535.
  auto motor = [](float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); };
  if (SDL_GameControllerRumble(_pad, motor(low), motor(high), static_cast<Uint32>(milliseconds)) != 0) {
    ++_noOpCount;  // the pad has no motors
    return;
  }
  ++_rumbleCount;
}

void RumbleHaptics::VibrateDevice() { Rumble(0.8f, 0.8f, 400); }

void RumbleHaptics::Vibrate() { Rumble(0.6f, 0.6f, 250); }

void RumbleHaptics::Vibrate(int milliseconds, int amplitude) {
  // The lower bound of 1 keeps zero or negative amplitudes at a faint 1/255 instead of off.
  const float strength = static_cast<float>(std::clamp(amplitude, 1, 255)) / 255.0f;
  Rumble(strength, strength, std::min(milliseconds, 5000));
}

void RumbleHaptics::Haptic(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: Rumble(0.0f, 0.3f, 10); return;
    case HapticKind::LightImpact: Rumble(0.1f, 0.4f, 15); return;
    case HapticKind::MediumImpact: Rumble(0.4f, 0.6f, 20); return;
    case HapticKind::HeavyImpact: Rumble(0.9f, 0.9f, 30); return;
    case HapticKind::Success: Rumble(0.3f, 0.5f, 60); return;
    case HapticKind::Warning: Rumble(0.5f, 0.7f, 80); return;
    case HapticKind::Failure: Rumble(0.8f, 0.9f, 120); return;
  }
  ++_noOpCount;
}

}  // namespace orvane::platform::desktop
