/*
 * Sets up one running game for the backend tests and gives the helpers that compute the expected
 * signatures. The constructor fills a runtime with settings, stores and fakes, then creates the
 * controllers, runs one frame and initialises the user before the network. Tests call the
 * controllers, step frames through RunUntil or Settle, and look at the server, the fakes or
 * LogLines. The runtime owns the fakes and controllers, and the world keeps plain pointers to
 * them, so its destructor and the order of its members matter.
 */
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "backend/NetworkController.h"
#include "backend/TestCertificates.h"
#include "backend/TestHttpsServer.h"
#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/Crypto.h"
#include "platform/io/HttpClient.h"
#include "platform/io/Json.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "profile/ConfigController.h"
#include "profile/User.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSinks.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/fakes/FakeConnectivity.h"
#include "support/fakes/FakeHttpTransport.h"
#include "support/fakes/FakeRemoteSettings.h"

namespace orvane::backendtest {

// Both values go into the client's settings and into the hashes computed here; the two sides agree
// only while they share these constants.
inline constexpr const char* HashPrefix = "Netpfxq";
inline constexpr const char* RecordSalt = "Recsaltyy";

// The signature computed the long way, independent of the game's helper.
inline std::string Signature(std::string_view salt, std::string_view body) {
  return platform::Crypto::Sha256Hex(std::string(HashPrefix) + std::string(salt) + std::string(body));
}
// The player id sits between salt and body. Concatenation has no separators, so changing the order
// of the parts changes the hash.
inline std::string PlayerSignature(std::string_view salt, std::string_view userId, std::string_view body) {
  return platform::Crypto::Sha256Hex(std::string(HashPrefix) + std::string(salt) + std::string(userId) +
                                     std::string(body));
}

// Owns a fresh directory for the lifetime of one world and deletes it with its contents at the
// end.
class BackendTempDir {
 public:
  BackendTempDir() {
    // mkdtemp writes the chosen name over the six X characters in place, so it needs a string that
    // can be modified.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-backend-XXXXXX").string();
    // If no directory could be made, the path stays empty and the destructor deletes nothing.
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~BackendTempDir() {
    // The overload with an error code reports a failed delete without throwing, since an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  // A copy would delete the same directory a second time, or while the other object still uses it.
  BackendTempDir(const BackendTempDir&) = delete;
  BackendTempDir& operator=(const BackendTempDir&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// One started game as far as the backend client needs it: a hub with the user, configuration,
// analytics and network controllers on a memory store, scripted device services, and a real
// HTTPS server that the client trusts through the "CaFile" setting.
class BackendTestWorld {
 public:
  struct Options {
    // A stored record with this id and token (empty id: the first start draws one).
    std::string userId;
    std::string token;
    // Point ServerUrl here instead of the test server ("" = the server's /pelta/).
    std::string serverUrl;
    // When false, the client gets the CA file of an unrelated certificate and so rejects the test
    // server. Has no effect if caFile is set.
    bool trustServer = true;
    // Trust this CA file instead of the test CA (a real server's certificate).
    std::string caFile;
    // When false, the dependency check is left unanswered; it is not reported as failed.
    bool analyticsAvailable = true;
    // Requests go to a scripted transport instead of the network.
    bool scriptedHttp = false;
  };

  // A player with a stored record of this id (and token).
  static Options ForUser(std::string userId, std::string token = {}) {
    Options options;
    options.userId = std::move(userId);
    options.token = std::move(token);
    return options;
  }

  BackendTestWorld() : BackendTestWorld(Options{}) {}
  explicit BackendTestWorld(Options options) {
    _runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{{}, _dir.Path()});
    platform::Runtime& rt = *_runtime;
    // The line is only a view, so it is copied into LogLines. The tap captures this, which is one
    // reason the world can't be copied or moved.
    rt.log().SetTap([this](platform::LogLevel, std::string_view line) { LogLines.emplace_back(line); });

    std::string caFile = options.caFile;
    if (caFile.empty()) {
      caFile = (_dir.Path() / "ca.pem").string();
      (options.trustServer ? TestCertificates::Shared() : TestCertificates::Stranger()).WriteCaFile(caFile);
    }
    platform::Json::Value settings = platform::Json::Value::object();
    settings["HashPrefix"] = HashPrefix;
    settings["RecordSalt"] = RecordSalt;
    // RootUrl ends in a slash, so the path is appended without one.
    settings["ServerUrl"] = options.serverUrl.empty() ? _server.RootUrl() + "pelta/" : options.serverUrl;
    settings["CaFile"] = caFile;
    auto loaded = std::make_unique<platform::Settings>();
    loaded->LoadText(platform::Json::Dump(settings));
    rt.Set<platform::Settings>(std::move(loaded));

    auto backend = std::make_shared<platform::MemoryPreferenceBackend>();
    _prefs = &rt.Set<platform::PreferenceStore>(std::make_unique<platform::PreferenceStore>(backend));
    rt.Set<platform::CredentialStore>(std::make_unique<platform::CredentialStore>(_dir.Path()));
    auto remote = std::make_unique<fakes::FakeRemoteSettings>();
    // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
    _remote = remote.get();
    rt.Set<platform::IRemoteSettings>(std::move(remote));
    auto connectivity = std::make_unique<fakes::FakeConnectivity>();
    _connectivity = connectivity.get();
    rt.Set<platform::IConnectivity>(std::move(connectivity));
    if (options.scriptedHttp) {
      _scripted = &rt.Set<platform::HttpTransport>(std::make_unique<fakes::FakeHttpTransport>());
    }

    auto sinks = std::make_unique<AnalyticsSinks>();
    auto sdk = std::make_unique<fakes::FakeAnalyticsSink>();
    _sdk = sdk.get();
    sinks->AnalyticsSdk = std::move(sdk);
    auto crash = std::make_unique<fakes::FakeAnalyticsSink>();
    _crashLog = crash.get();
    sinks->CrashLog = std::move(crash);
    rt.Set<AnalyticsSinks>(std::move(sinks));

    if (!options.userId.empty()) {
      orvane::User record;
      record.UserId = options.userId;
      record.Token = options.token;
      // Serialised once, because the hash has to cover exactly the text that is stored.
      const std::string json = platform::Json::ToJson(record);
      _prefs->SetString(UserController::CurrentUserKey, json);
      _prefs->SetString(UserController::CurrentUserHashKey,
                        platform::Crypto::Sha256Hex(std::string(HashPrefix) + RecordSalt + json));
    }

    {
      // The block ends the construction scope before the first frame runs.
      platform::Runtime::ConstructionScope scope(rt);
      platform::GameObject* object = rt.CreateObject("ControllerManager");
      _hub = &object->AddComponent<ControllerManager>();
      _hub->AnalyticsController = &object->AddComponent<AnalyticsController>();
      _hub->UserController = &object->AddComponent<UserController>();
      _hub->NetworkController = &object->AddComponent<NetworkController>();
      _hub->ConfigController = &object->AddComponent<ConfigController>();
    }
    rt.Frame(1.0 / 60.0);
    User().InitUser([](bool) {});
    Network().Init();
    // Comes after both Init calls, so the controllers see analytics become available only once
    // they are initialised.
    if (options.analyticsAvailable) _sdk->CompleteDependencyCheck(platform::AnalyticsDependencyStatus::Available);
  }

  ~BackendTestWorld() {
    // The runtime goes first, while the server, the directory and LogLines still exist. Instance
    // is static and would otherwise leave the next world a pointer to a destroyed hub.
    _runtime.reset();
    ControllerManager::Instance = nullptr;
  }
  BackendTestWorld(const BackendTestWorld&) = delete;
  BackendTestWorld& operator=(const BackendTestWorld&) = delete;

  // Runs frames (and lets the HTTP client wait for its sockets) until pred holds or the real
  // time limit passes; the limit only guards against a hang.
  bool RunUntil(const std::function<bool()>& pred, double realSeconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame. Game time moves 1/60 s a round, however long the wait for sockets takes.
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      _runtime->Frame(1.0 / 60.0);
      Http().Wait(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Until every request has completed.
  bool Settle(double realSeconds = 10.0) {
    // With no request in flight this returns true at once.
    return RunUntil([this] { return Http().ActiveCount() == 0; }, realSeconds);
  }

  platform::Runtime& Runtime() { return *_runtime; }
  platform::HttpClient& Http() { return _runtime->Get<platform::HttpClient>(); }
  TestHttpsServer& Server() { return _server; }
  NetworkController& Network() { return *_hub->NetworkController; }
  UserController& User() { return *_hub->UserController; }
  ConfigController& Config() { return *_hub->ConfigController; }
  fakes::FakeRemoteSettings& Remote() { return *_remote; }
  fakes::FakeConnectivity& Connectivity() { return *_connectivity; }
  fakes::FakeAnalyticsSink& CrashLog() { return *_crashLog; }
  // Valid only for a world made with scriptedHttp; otherwise the pointer is null.
  fakes::FakeHttpTransport& ScriptedHttp() { return *_scripted; }
  ControllerManager& Hub() { return *_hub; }
  const std::filesystem::path& DataDir() const { return _dir.Path(); }

  std::vector<std::string> LogLines;

 private:
  // Members are destroyed in reverse order, so the directory outlives the server and the runtime
  // that use it.
  BackendTempDir _dir;
  TestHttpsServer _server;
  std::unique_ptr<platform::Runtime> _runtime;
  // The pointers from here on own nothing and dangle once the runtime is reset; _hub does so
  // already when a test destroys the hub's object.
  platform::PreferenceStore* _prefs = nullptr;
  fakes::FakeRemoteSettings* _remote = nullptr;
  fakes::FakeConnectivity* _connectivity = nullptr;
  fakes::FakeAnalyticsSink* _sdk = nullptr;
  fakes::FakeAnalyticsSink* _crashLog = nullptr;
  fakes::FakeHttpTransport* _scripted = nullptr;
  ControllerManager* _hub = nullptr;
};

}  // namespace orvane::backendtest
