#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "profile/ConfigController.h"
#include "profile/SettingsController.h"
#include "profile/User.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"
#include "services/AudioController.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/fakes/FakeAudioDevice.h"
#include "support/fakes/FakeRemoteSettings.h"

namespace orvane::profiletest {

// Values of our own, so nothing here depends on the shipped configuration.
inline constexpr const char* HashPrefix = "Testpfx";
inline constexpr const char* RecordSalt = "Saltyness";
inline constexpr const char* LegacyPassword = "Legacy1234";
inline const platform::Bytes& LegacySalt() {
  static const platform::Bytes salt{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd};
  return salt;
}

inline std::string SettingsJson() {
  return std::string(R"({"HashPrefix":")") + HashPrefix + R"(","RecordSalt":")" + RecordSalt +
         R"(","LegacyPassword":")" + LegacyPassword + R"(","LegacySalt":")" +
         platform::Crypto::Base64Encode(LegacySalt()) + R"("})";
}

// The integrity text computed the long way, independent of the helper under test.
inline std::string RecordHash(std::string_view json) {
  return platform::Crypto::Sha256Hex(std::string(HashPrefix) + RecordSalt + std::string(json));
}

// An entry in the encrypted form an earlier version of the game wrote.
inline std::string EncryptLegacy(std::string_view plainUtf8, std::string_view password = LegacyPassword) {
  platform::Bytes utf16 = platform::Crypto::Utf8ToUtf16Le(plainUtf8).value;
  platform::Bytes derived = platform::Crypto::Pbkdf2HmacSha1(password, LegacySalt(), 1000, 48).value;
  std::span<const std::uint8_t> key(derived.data(), 32);
  std::span<const std::uint8_t> iv(derived.data() + 32, 16);
  return platform::Crypto::Base64Encode(platform::Crypto::Aes256CbcEncrypt(utf16, key, iv).value);
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-profile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// One installation of the game: storage that outlives the process, and at most one running
// process on it. Launch starts a process (ending the previous one without saving, as a crash or
// kill would); Boot does what the starter scene does with the record.
class ProfileTestWorld {
 public:
  ProfileTestWorld() : _backend(std::make_shared<platform::MemoryPreferenceBackend>()) {}
  ~ProfileTestWorld() { Shutdown(); }
  ProfileTestWorld(const ProfileTestWorld&) = delete;
  ProfileTestWorld& operator=(const ProfileTestWorld&) = delete;

  // Runs before the hub is created, with the store already in place (to seed entries).
  std::function<void(platform::PreferenceStore&)> beforeHub;
  // Another remote-settings service instead of the scripted fake (Remote() is then unusable).
  std::function<std::unique_ptr<platform::IRemoteSettings>(platform::Runtime&)> makeRemote;

  void Launch() {
    Shutdown();
    _runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{{}, _dir.Path()});
    platform::Runtime& rt = *_runtime;
    rt.log().SetSink([this](platform::LogLevel, std::string_view line) { LogLines.emplace_back(line); });
    auto settings = std::make_unique<platform::Settings>();
    settings->LoadText(SettingsJson());
    rt.Set<platform::Settings>(std::move(settings));
    _prefs = &rt.Set<platform::PreferenceStore>(std::make_unique<platform::PreferenceStore>(_backend));
    rt.Set<platform::CredentialStore>(std::make_unique<platform::CredentialStore>(_dir.Path()));
    // The sound switch acts through the device's listener volume.
    rt.Set<platform::IAudioDevice>(std::make_unique<fakes::FakeAudioDevice>());
    auto analytics = std::make_unique<fakes::FakeAnalyticsSink>();
    _analytics = analytics.get();
    rt.Set<platform::IAnalyticsSink>(std::move(analytics));
    if (makeRemote) {
      rt.Set<platform::IRemoteSettings>(makeRemote(rt));
    } else {
      auto remote = std::make_unique<fakes::FakeRemoteSettings>();
      _remote = remote.get();
      rt.Set<platform::IRemoteSettings>(std::move(remote));
    }
    if (beforeHub) beforeHub(*_prefs);
    CreateHub();
    // The hub switches the log off; the tests read it.
    rt.log().SetEnabled(true);
    Frames(1);
  }

  // The starter scene's use of the record: load or create, A/B on the first session, count.
  // Returns how often InitUser called back (and with true) before returning.
  int Boot() {
    int callbacks = 0;
    User().InitUser([&](bool ready) {
      if (ready) ++callbacks;
      if (User().GetSessionCount() == 0) Config().EnterAvailableAbTests();
      User().IncreaseSessionCount();
    });
    return callbacks;
  }

  // ControllerManager.RestartGame within the same process: a new hub on the same store.
  void RestartHub() {
    _runtime->Destroy(&_hub->gameObject());
    Frames(1);
    CreateHub();
    _runtime->log().SetEnabled(true);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _runtime->Frame(1.0 / 60.0);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  void Shutdown() {
    _runtime.reset();
    ControllerManager::Instance = nullptr;
    _prefs = nullptr;
    _remote = nullptr;
    _analytics = nullptr;
    _hub = nullptr;
  }

  platform::Runtime& Runtime() { return *_runtime; }
  platform::PreferenceStore& Prefs() { return *_prefs; }
  fakes::FakeRemoteSettings& Remote() { return *_remote; }
  // Where the analytics controller's events land.
  fakes::FakeAnalyticsSink& Analytics() { return *_analytics; }
  ControllerManager& Hub() { return *_hub; }
  UserController& User() { return *_hub->UserController; }
  ConfigController& Config() { return *_hub->ConfigController; }
  SettingsController& Settings() { return *_hub->SettingsController; }
  GarageController& Garage() { return *_hub->GarageController; }
  AudioController& Audio() { return *_hub->AudioController; }
  const std::filesystem::path& DataDir() const { return _dir.Path(); }

  // What reached storage, i.e. what a process started now would find.
  const platform::PreferenceMap& Stored() const { return _backend->Stored(); }
  bool StoredHas(std::string_view key) const { return Stored().find(key) != Stored().end(); }
  std::string StoredString(std::string_view key) const {
    auto it = Stored().find(key);
    if (it == Stored().end()) return {};
    const auto* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string();
  }
  // The stored player record, decoded.
  orvane::User StoredUser() const {
    return platform::Json::FromJson<orvane::User>(StoredString(UserController::CurrentUserKey)).value;
  }

  // Writes entries straight to storage, as an earlier run (or an editor) would have left them.
  void WriteStored(const std::function<void(platform::PreferenceStore&)>& write) {
    platform::PreferenceStore store(_backend);
    write(store);
    store.Save();
  }
  // A hash-guarded record text as the current version stores it.
  void WriteStoredRecord(const std::string& json) {
    WriteStored([&](platform::PreferenceStore& s) {
      s.SetString(UserController::CurrentUserKey, json);
      s.SetString(UserController::CurrentUserHashKey, RecordHash(json));
    });
  }

  std::vector<std::string> LogLines;

 private:
  void CreateHub() {
    platform::Runtime& rt = *_runtime;
    platform::Runtime::ConstructionScope scope(rt);
    platform::GameObject* object = rt.CreateObject("ControllerManager");
    _hub = &object->AddComponent<ControllerManager>();
    _hub->AnalyticsController = &object->AddComponent<AnalyticsController>();
    _hub->AudioController = &object->AddComponent<AudioController>();
    _hub->UserController = &object->AddComponent<UserController>();
    _hub->ConfigController = &object->AddComponent<ConfigController>();
    _hub->SettingsController = &object->AddComponent<SettingsController>();
    _hub->GarageController = &object->AddComponent<GarageController>();
    for (int id = 0; id < 28; ++id) {
      _hub->GarageController->CarList.push_back(
          CarTemplate{id, "Car " + std::to_string(id), "car" + std::to_string(id), {}});
    }
  }

  TempDir _dir;
  std::shared_ptr<platform::MemoryPreferenceBackend> _backend;
  std::unique_ptr<platform::Runtime> _runtime;
  platform::PreferenceStore* _prefs = nullptr;
  fakes::FakeRemoteSettings* _remote = nullptr;
  fakes::FakeAnalyticsSink* _analytics = nullptr;
  ControllerManager* _hub = nullptr;
};

}  // namespace orvane::profiletest
