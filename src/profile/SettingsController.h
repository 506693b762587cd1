#pragma once

#include "platform/core/Component.h"
#include "profile/TamselSettings.h"

namespace orvane {

namespace platform {
class PreferenceStore;
}

class AudioController;

// The persisted sound and vibration switches. Loaded before the first frame; the sound switch is
// applied to the audio controller at once, the vibration switch is read before every haptic.
class SettingsController : public platform::Component {
 public:
  static constexpr const char* SettingsKey = "settings";
  static constexpr const char* SettingsHashKey = "settings_hash";
  // Marks the plain-JSON form; it is no hash.
  static constexpr const char* PlainFormMarker = "null";

  void Start() override;

  // Reads the stored settings (legacy encrypted form included); anything unreadable gives new ones.
  void LoadSettings();
  void SaveSettings(bool forceSave);

  bool IsAudioMuted() const { return _settings.IsAudioMuted; }
  bool IsVibrateMuted() const { return _settings.IsVibrateMuted; }
  void MuteAudio();
  void MuteVibrate();

 private:
  platform::PreferenceStore& Prefs();

  TamselSettings _settings;
  AudioController* _audioController = nullptr;
};

}  // namespace orvane
