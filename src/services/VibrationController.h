#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class IHaptics;
}

class SettingsController;

// Named feedback kinds onto the haptics service. The vibration mute is read at every call and
// silences only the kinds marked below; the others always play.
class VibrationController : public platform::Component {
 public:
  static constexpr int HapticMilliseconds = 20;
  static constexpr int HapticAmplitude = 80;

  // Sets up the haptic engine.
  void Awake() override;
  void Start() override;
  virtual void DisplayInformation();
  // Releases the haptic engine.
  void OnDisable() override;

  virtual void TriggerDefault();        // plain device vibration
  virtual void TriggerVibrate();        // the haptics service's default vibration
  virtual void TriggerSelection();      // skipped when muted
  virtual void TriggerHaptic();         // 20 ms at amplitude 80; skipped when muted
  virtual void TriggerSuccess();
  virtual void TriggerWarning();
  virtual void TriggerFailure();
  virtual void TriggerLightImpact();
  virtual void TriggerMediumImpact();   // skipped when muted
  virtual void TriggerHeavyImpact();    // skipped when muted

 private:
  platform::IHaptics* Haptics() const;
  bool IsMuted() const;

  SettingsController* _settingsController = nullptr;
};

}  // namespace orvane
