#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/AnalyticsParameter.h"
#include "platform/device/FacebookFriend.h"
#include "platform/device/FacebookLoginResult.h"
#include "platform/device/FacebookPictureResult.h"

namespace orvane::platform {

// The social sign-in service. Callbacks arrive on the main thread, never from inside the call.
class IFacebook {
 public:
  virtual ~IFacebook() = default;

  virtual void Initialize(std::function<void(bool initialized)> onComplete) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;

  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const FacebookLoginResult&)> onResult) = 0;
  virtual void LogOut() = 0;
  // Empty while signed out.
  virtual std::string AccessToken() const = 0;
  virtual std::string UserId() const = 0;

  virtual void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                           const AnalyticsParameters& parameters) = 0;
  // graphPath such as "me/picture?height=100", fetched with GET.
  virtual void RequestPicture(std::string_view graphPath,
                              std::function<void(const FacebookPictureResult&)> onResult) = 0;
  // The signed-in player's friends who play the game; error is empty on success.
  virtual void RequestFriends(
      std::function<void(const std::vector<FacebookFriend>& friends, const std::string& error)> onResult) = 0;
  // An app request with no preset recipients; onResult gets the service's raw answer.
  virtual void SendAppInvite(std::string_view message, std::function<void(const std::string&)> onResult) = 0;
};

}  // namespace orvane::platform
