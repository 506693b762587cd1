/*
 * Stands in for the haptics device in tests. The vibration and haptic overrides append one string
 * each to a shared log in call order, which a test reads through Calls. Initialize and Release
 * stay out of that log and move a flag and two counters instead, so lifecycle and requests can be
 * checked separately.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/device/IHaptics.h"

namespace orvane::fakes {

// Records every feedback request as text: "VibrateDevice", "Vibrate", "Vibrate(20,80)",
// "Haptic(Selection)".
class FakeHaptics : public platform::IHaptics {
 public:
  void Initialize() override {
    _initialized = true;
    ++_initializeCount;
  }
  void Release() override {
    _initialized = false;
    ++_releaseCount;
  }
  // Logged whether or not Initialize has run, as are the other requests.
  void VibrateDevice() override { _calls.push_back("VibrateDevice"); }
  void Vibrate() override { _calls.push_back("Vibrate"); }
  void Vibrate(int milliseconds, int amplitude) override {
    _calls.push_back("Vibrate(" + std::to_string(milliseconds) + "," + std::to_string(amplitude) + ")");
  }
  void Haptic(platform::HapticKind kind) override { _calls.push_back("Haptic(" + KindName(kind) + ")"); }

  const std::vector<std::string>& Calls() const { return _calls; }
  // Empties only the log; the flag and the counters carry on.
  void ClearCalls() { _calls.clear(); }
  bool IsInitialized() const { return _initialized; }
  int InitializeCount() const { return _initializeCount; }
  int ReleaseCount() const { return _releaseCount; }

  static std::string KindName(platform::HapticKind kind) {
    switch (kind) {
      case platform::HapticKind::Selection: return "Selection";
      case platform::HapticKind::Success: return "Success";
      case platform::HapticKind::Warning: return "Warning";
      case platform::HapticKind::Failure: return "Failure";
      case platform::HapticKind::LightImpact: return "LightImpact";
      case platform::HapticKind::MediumImpact: return "MediumImpact";
      case platform::HapticKind::HeavyImpact: return "HeavyImpact";
    }
    // Reached only by a value outside the listed enumerators. Without a default case, compilers
    // can warn when a new kind has no name here.
    return "?";
  }

 private:
  std::vector<std::string> _calls;
  bool _initialized = false;
  int _initializeCount = 0;
  int _releaseCount = 0;
};

}  // namespace orvane::fakes
