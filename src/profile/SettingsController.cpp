/*
 * Keeps the sound and vibration switches in memory and mirrors them to the preference store under
 * two keys. Start loads them first and then pushes the sound switch to the audio controller. Each
 * toggle flips the in-memory copy and writes the whole record again. The second key tells the
 * loader which form the text has.
 */
#include "profile/SettingsController.h"

#include <string>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/Json.h"
#include "platform/io/PreferenceStore.h"
#include "profile/EncryptionHelper.h"
#include "services/AudioController.h"

namespace orvane {

platform::PreferenceStore& SettingsController::Prefs() { return runtime().Get<platform::PreferenceStore>(); }

void SettingsController::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) _audioController = hub->AudioController;
  LoadSettings();
  if (_audioController != nullptr) _audioController->MuteAudio(_settings.IsAudioMuted);
}

void SettingsController::LoadSettings() {
  const platform::PreferenceStore& prefs = Prefs();
  // Defaults go in first, so each early return below leaves both switches unmuted.
  _settings = TamselSettings{};
  if (!prefs.HasKey(SettingsKey)) return;

  std::string text = prefs.GetString(SettingsKey);
  // Without the marker key the text is taken for the encrypted legacy form. The key's value is not
  // looked at.
  if (!prefs.HasKey(SettingsHashKey)) {
    platform::IoResult<std::string> plain = EncryptionHelper::Decrypt(text);
    if (!plain.ok()) {
      runtime().log().Warning("SettingsController: legacy settings unreadable (" + plain.error +
                              "); using new settings");
      return;
    }
    text = std::move(plain.value);
  }
  platform::JsonResult<TamselSettings> decoded = platform::Json::FromJson<TamselSettings>(text);
  if (!decoded.ok()) {
    runtime().log().Warning("SettingsController: stored settings do not decode (" + decoded.error +
                            "); using new settings");
    return;
  }
  _settings = decoded.value;
}

void SettingsController::SaveSettings(bool forceSave) {
  platform::PreferenceStore& prefs = Prefs();
  prefs.SetString(SettingsKey, platform::Json::ToJson(_settings));
  // Must accompany the text: without it the next load would try to decrypt plain JSON, fail, and
  // use new settings.
  prefs.SetString(SettingsHashKey, PlainFormMarker);
  if (forceSave && !prefs.Save()) {
    runtime().log().Error("SettingsController: the preference store could not be written");
  }
}

void SettingsController::MuteAudio() {
  runtime().log().Debug("Mute Audio");
  _settings.IsAudioMuted = !_settings.IsAudioMuted;
  if (_audioController != nullptr) _audioController->MuteAudio(_settings.IsAudioMuted);
  SaveSettings(false);
}

void SettingsController::MuteVibrate() {
  runtime().log().Debug("Mute Vibrate");
  _settings.IsVibrateMuted = !_settings.IsVibrateMuted;
  SaveSettings(false);
}

}  // namespace orvane
