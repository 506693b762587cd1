#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/IFacebook.h"
#include "platform/device/desktop/JsonLinesLog.h"

namespace orvane::platform::desktop {

// A desktop identity in place of the social service: sign-in succeeds locally for the configured
// user, pictures are drawn from the user id, and app events and invitations go to analytics.jsonl
// as sink "facebook". Callbacks are posted to the main thread and run at its next drain.
//
// A sign-in lasts until sign-out, also across runs (facebook-session in the data folder).
// The identity comes from the settings unless the data folder holds facebook.json, which names
// the local account and its friends:
//   {"userId": "1001", "name": "Ada", "friends": [{"facebookId": "1002", "userId": "u-2",
//    "nickname": "Bo", "trophy": 120}]}
class LocalFacebook : public IFacebook {
 public:
  static constexpr const char* SinkName = "facebook";
  static constexpr const char* IdentityFileName = "facebook.json";
  // Keeps a sign-in across runs, as the phone's SDK does; holds the user id only.
  static constexpr const char* SessionFileName = "facebook-session";

  LocalFacebook(const std::filesystem::path& dataDir, std::string userId, std::string userName,
                MainThread& mainThread, Log& log = Log::Global());

  void Initialize(std::function<void(bool initialized)> onComplete) override;
  bool IsInitialized() const override { return _initialized; }
  void ActivateApp() override;

  bool IsLoggedIn() const override { return _loggedIn; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const FacebookLoginResult&)> onResult) override;
  void LogOut() override;
  std::string AccessToken() const override { return _loggedIn ? _accessToken : std::string(); }
  std::string UserId() const override { return _loggedIn ? _userId : std::string(); }

  void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                   const AnalyticsParameters& parameters) override;
  void RequestPicture(std::string_view graphPath,
                      std::function<void(const FacebookPictureResult&)> onResult) override;
  void RequestFriends(std::function<void(const std::vector<FacebookFriend>&, const std::string&)> onResult) override;
  void SendAppInvite(std::string_view message, std::function<void(const std::string&)> onResult) override;

  const std::string& UserName() const { return _userName; }
  const std::vector<FacebookFriend>& FriendList() const { return _friends; }
  // Square picture of side size, coloured from the user id.
  static FacebookPictureResult DrawPicture(const std::string& userId, int size);

 private:
  void Deliver(std::function<void()> callback);
  nlohmann::ordered_json Entry(const char* type) const;
  void LoadIdentityFile(const std::filesystem::path& file);
  void RestoreSession();
  std::string NewToken();

  std::string _userId;
  std::string _userName;
  MainThread& _mainThread;
  Log& _log;
  JsonLinesLog _lines;
  std::mt19937_64 _random;
  std::string _accessToken;
  bool _initialized = false;
  bool _loggedIn = false;
  int _inviteCount = 0;
  std::vector<FacebookFriend> _friends;
  std::filesystem::path _sessionFile;
};

}  // namespace orvane::platform::desktop
