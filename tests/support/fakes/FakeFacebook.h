/*
 * Answers social sign-in, picture, friend and invitation requests from values the test sets
 * beforehand. A request is counted or stored at once, while its answer is queued and reads the
 * scripted values only on delivery, so a test can still change the outcome between the call and
 * DeliverPending. Sign-in state links the methods: it decides whether the token and user id are
 * visible and whether a friends request reports an error. Queued answers point back to the fake,
 * which must outlive them.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device/IFacebook.h"
#include "support/fakes/PendingCallbacks.h"

namespace orvane::fakes {

// Scripted sign-in, picture and invitation answers; every call is recorded. Callbacks wait for
// DeliverPending (or the MainThread given).
class FakeFacebook : public platform::IFacebook {
 public:
  struct AppEvent {
    std::string Name;
    std::optional<double> ValueToSum;
    platform::AnalyticsParameters Parameters;
  };

  explicit FakeFacebook(platform::MainThread* mainThread = nullptr) : _pending(mainThread) {}

  void Initialize(std::function<void(bool initialized)> onComplete) override {
    ++_initializeCount;
    _pending.Post([this, onComplete = std::move(onComplete)]() {
      if (_initializeSucceeds) _initialized = true;
      // Reports the resulting state, not the scripted outcome: if SetInitialized(true) was called
      // before, a failing Initialize still reports true.
      if (onComplete) onComplete(_initialized);
    });
  }
  bool IsInitialized() const override { return _initialized; }
  void ActivateApp() override { ++_activateCount; }

  bool IsLoggedIn() const override { return _loggedIn; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const platform::FacebookLoginResult&)> onResult) override {
    _lastPermissions = permissions;
    ++_loginCount;
    _pending.Post([this, onResult = std::move(onResult)]() {
      platform::FacebookLoginResult result;
      if (_loginSucceeds) {
        // Signed in before the callback runs, so AccessToken() and UserId() already return the
        // identity inside it.
        _loggedIn = true;
        result.LoggedIn = true;
        result.AccessToken = _accessToken;
        result.UserId = _userId;
      } else {
        // A scripted failure looks like a cancelled sign-in. It leaves the signed-in state alone,
        // so someone who was already signed in stays so.
        result.Cancelled = true;
        result.Error = "cancelled";
      }
      if (onResult) onResult(result);
    });
  }
  void LogOut() override {
    // Takes effect at once, unlike signing in. A sign-in still queued at this point signs the user
    // in again when it is delivered.
    _loggedIn = false;
    ++_logoutCount;
  }
  // Empty while signed out; the scripted token itself is kept and shows again after the next
  // sign-in.
  std::string AccessToken() const override { return _loggedIn ? _accessToken : std::string(); }
  std::string UserId() const override { return _loggedIn ? _userId : std::string(); }

  void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                   const platform::AnalyticsParameters& parameters) override {
    // Name and parameters are copied, so the record does not depend on the caller's buffers.
    _appEvents.push_back({std::string(name), valueToSum, parameters});
  }
  void RequestPicture(std::string_view graphPath,
                      std::function<void(const platform::FacebookPictureResult&)> onResult) override {
    _pictureRequests.emplace_back(graphPath);
    _pending.Post([this, onResult = std::move(onResult)]() {
      // Hands over the fake's own stored result by reference, so a callback that needs it after a
      // later SetPictureResult must keep a copy.
      if (onResult) onResult(_pictureResult);
    });
  }
  void RequestFriends(
      std::function<void(const std::vector<platform::FacebookFriend>&, const std::string&)> onResult) override {
    ++_friendRequests;
    _pending.Post([this, onResult = std::move(onResult)]() {
      // The scripted friends are passed even when signed out; only the error text tells the two
      // cases apart. It depends on the state at delivery, so signing in after the request but
      // before delivery gives no error.
      if (onResult) onResult(_friends, _loggedIn ? std::string() : std::string("not logged in"));
    });
  }
  void SendAppInvite(std::string_view message, std::function<void(const std::string&)> onResult) override {
    // The message is recorded even when no callback is given; the null check only skips the
    // answer.
    _invites.emplace_back(message);
    _pending.Post([this, onResult = std::move(onResult)]() {
      if (onResult) onResult(_inviteAnswer);
    });
  }

  // Scripting.
  void SetInitialized(bool initialized) { _initialized = initialized; }
  void SetInitializeSucceeds(bool succeeds) { _initializeSucceeds = succeeds; }
  void SetLoginSucceeds(bool succeeds) { _loginSucceeds = succeeds; }
  // Changes what a sign-in will return without signing anyone in. If someone is signed in already,
  // the new values show at once.
  void SetIdentity(std::string userId, std::string accessToken) {
    _userId = std::move(userId);
    _accessToken = std::move(accessToken);
  }
  // Signed in already, as if from an earlier session.
  void SetLoggedIn(bool loggedIn) { _loggedIn = loggedIn; }
  void SetPictureResult(platform::FacebookPictureResult result) { _pictureResult = std::move(result); }
  void SetFriends(std::vector<platform::FacebookFriend> friends) { _friends = std::move(friends); }
  void SetInviteAnswer(std::string answer) { _inviteAnswer = std::move(answer); }

  // Runs the queued answers; until then a test sees the request counters move but no callback.
  std::size_t DeliverPending() { return _pending.DeliverPending(); }
  std::size_t PendingCount() const { return _pending.PendingCount(); }

  // Records.
  const std::vector<AppEvent>& AppEvents() const { return _appEvents; }
  const std::vector<std::string>& PictureRequests() const { return _pictureRequests; }
  const std::vector<std::string>& Invites() const { return _invites; }
  const std::vector<std::string>& LastPermissions() const { return _lastPermissions; }
  int InitializeCount() const { return _initializeCount; }
  int ActivateCount() const { return _activateCount; }
  int LoginCount() const { return _loginCount; }
  int LogoutCount() const { return _logoutCount; }
  int FriendRequestCount() const { return _friendRequests; }

 private:
  PendingCallbacks _pending;
  std::vector<AppEvent> _appEvents;
  std::vector<std::string> _pictureRequests;
  std::vector<std::string> _invites;
  std::vector<std::string> _lastPermissions;
  std::string _userId = "fb-user";
  std::string _accessToken = "fb-token";
  // Default answers let a test run the usual successful path without scripting anything first.
  std::string _inviteAnswer = R"({"request":"fake","to":[]})";
  platform::FacebookPictureResult _pictureResult{"", 1, 1, {255, 255, 255, 255}};
  bool _initialized = false;
  bool _initializeSucceeds = true;
  bool _loginSucceeds = true;
  bool _loggedIn = false;
  int _initializeCount = 0;
  int _activateCount = 0;
  int _loginCount = 0;
  int _logoutCount = 0;
  int _friendRequests = 0;
  std::vector<platform::FacebookFriend> _friends;
};

}  // namespace orvane::fakes
