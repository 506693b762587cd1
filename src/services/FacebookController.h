#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/FbConnectResponseDTO.h"
#include "platform/core/Component.h"
#include "platform/device/AnalyticsParameter.h"
#include "platform/device/FacebookFriend.h"
#include "platform/device/FacebookPictureResult.h"

namespace orvane {

namespace platform {
class IFacebook;
}

// Wraps the Facebook SDK: initialises it and reports app activation when the controller is
// created, and carries the analytics controller's app events, initialising the SDK on demand.
class FacebookController : public platform::Component {
 public:
  // (success, the backend's answer to the account link; a fresh record on failure)
  using SigninCallback = std::function<void(bool success, const FbConnectResponseDTO& reply)>;
  using PictureCallback = std::function<void(const platform::FacebookPictureResult&)>;
  using FriendsCallback =
      std::function<void(const std::vector<platform::FacebookFriend>& friends, const std::string& error)>;

  // Token of the last successful sign-in; memory only, never logged.
  std::string AccessTokenString;

  void Awake() override;
  void Start() override;

  // Signed in with the SDK and linked in the player record.
  bool IsLoggedIn();
  // Signs in with the SDK and links the account with the backend.
  void SigninToFacebook(SigninCallback callback);
  // What a sign-in's completion means to the dialog that started it: still signed out, linked to
  // this player, or the backend knows the account under another player (the account switch).
  enum class SigninOutcome { Failed, Linked, OtherAccount };
  static SigninOutcome OutcomeOf(bool success, const FbConnectResponseDTO& reply, const std::string& localUserId);
  void LogoutToFacebook();
  void GetMyProfilePictureUrl(PictureCallback callback);
  // A friend's picture, by their Facebook id.
  void GetFriendPicture(const std::string& facebookId, PictureCallback callback);
  void GetFriends(FriendsCallback callback);
  // An invitation to the game with no preset recipients; the raw answer goes to the debug log.
  void SendInvite(const std::string& message);

  // App event with a parameter dictionary.
  void CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& parameters);
  // App event with a value to sum.
  void CustomEvent(const std::string& eventName, float valueToSum, const platform::AnalyticsParameters& parameters);

 private:
  platform::IFacebook* Sdk();
  void LogEvent(const std::string& eventName, std::optional<float> valueToSum,
                const platform::AnalyticsParameters& parameters);
  // Completion of an SDK initialisation.
  void InitCallback();

  void TakeReferences();

  platform::IFacebook* _sdk = nullptr;
  class UserController* _userController = nullptr;
  class NetworkController* _networkController = nullptr;
};

}  // namespace orvane
