/*
 * Passes feedback requests on to the haptics service, which is looked up through the runtime on
 * every call, so a request made while none is found does nothing. Awake and OnDisable bracket the
 * use of the engine, while Start only fetches the settings controller that IsMuted consults. The
 * methods that respect the mute test the service first and the setting second, just before
 * playing.
 */
#include "services/VibrationController.h"

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/HapticKind.h"
#include "platform/device/IHaptics.h"
#include "profile/SettingsController.h"

namespace orvane {

using platform::HapticKind;
using platform::IHaptics;

IHaptics* VibrationController::Haptics() const { return runtime().Find<IHaptics>(); }

void VibrationController::Awake() {
  if (IHaptics* haptics = Haptics()) haptics->Initialize();
}

void VibrationController::Start() {
  // With no hub the pointer keeps its null default, a case IsMuted allows for.
  if (ControllerManager* hub = ControllerManager::Instance) _settingsController = hub->SettingsController;
}

void VibrationController::DisplayInformation() {}

void VibrationController::OnDisable() {
  if (IHaptics* haptics = Haptics()) haptics->Release();
}

bool VibrationController::IsMuted() const {
  // Without a settings controller, as before Start has run, the answer is false, so the kinds that
  // respect the mute play instead of staying silent.
  return _settingsController != nullptr && _settingsController->IsVibrateMuted();
}

void VibrationController::TriggerDefault() {
  if (IHaptics* haptics = Haptics()) haptics->VibrateDevice();
}

void VibrationController::TriggerVibrate() {
  if (IHaptics* haptics = Haptics()) haptics->Vibrate();
}

void VibrationController::TriggerSelection() {
  if (IHaptics* haptics = Haptics(); haptics != nullptr && !IsMuted()) haptics->Haptic(HapticKind::Selection);
}

void VibrationController::TriggerHaptic() {
  if (IHaptics* haptics = Haptics(); haptics != nullptr && !IsMuted()) {
    haptics->Vibrate(HapticMilliseconds, HapticAmplitude);
  }
}

void VibrationController::TriggerSuccess() {
  if (IHaptics* haptics = Haptics()) haptics->Haptic(HapticKind::Success);
}

void VibrationController::TriggerWarning() {
  if (IHaptics* haptics = Haptics()) haptics->Haptic(HapticKind::Warning);
}

void VibrationController::TriggerFailure() {
  if (IHaptics* haptics = Haptics()) haptics->Haptic(HapticKind::Failure);
}

void VibrationController::TriggerLightImpact() {
  if (IHaptics* haptics = Haptics()) haptics->Haptic(HapticKind::LightImpact);
}

void VibrationController::TriggerMediumImpact() {
  if (IHaptics* haptics = Haptics(); haptics != nullptr && !IsMuted()) haptics->Haptic(HapticKind::MediumImpact);
}

void VibrationController::TriggerHeavyImpact() {
  if (IHaptics* haptics = Haptics(); haptics != nullptr && !IsMuted()) haptics->Haptic(HapticKind::HeavyImpact);
}

}  // namespace orvane
