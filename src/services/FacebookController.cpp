/*
 * Signs the player in with Facebook, links the account with the backend, and forwards app events,
 * pictures, friends and invitations to the SDK. Sign-in takes two asynchronous steps, the SDK
 * login and then the backend link, and the player record is marked as logged in only after the
 * second. The SDK and the other controllers are looked up lazily, so callers must expect them to
 * be null. Replies reach the controller through a guarded reference, since it may be destroyed
 * while a request is running.
 */
#include "services/FacebookController.h"

#include <utility>

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/IFacebook.h"
#include "profile/UserController.h"

namespace orvane {

platform::IFacebook* FacebookController::Sdk() {
  // A failed lookup is not remembered, so a service registered later is still found; once found,
  // the pointer is kept.
  if (_sdk == nullptr) _sdk = runtime().Find<platform::IFacebook>();
  return _sdk;
}

void FacebookController::Awake() {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) {
    runtime().log().Warning("FacebookController: no Facebook service; app events are dropped");
    return;
  }
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // The reply may come after this controller is gone, so the lambda holds a guarded reference
  // instead of this.
  sdk->Initialize([self = RefAs<FacebookController>()](bool) {
    if (FacebookController* controller = self.Get()) controller->InitCallback();
  });
}

void FacebookController::Start() { TakeReferences(); }

// Fills in only what is still null, so it can be called repeatedly. Start may run before the hub
// is ready, which is why the sign-in methods call it again.
void FacebookController::TakeReferences() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  if (_userController == nullptr) _userController = hub->UserController;
  if (_networkController == nullptr) _networkController = hub->NetworkController;
}

bool FacebookController::IsLoggedIn() {
  TakeReferences();
  platform::IFacebook* sdk = Sdk();
  // Both sides must agree: an SDK session whose backend link has not completed still counts as
  // logged out.
  return sdk != nullptr && sdk->IsLoggedIn() && _userController != nullptr && _userController->GetIsFbLoggedIn();
}

// Each path reports one outcome through the callback, which may be empty. If the controller is
// destroyed before a reply arrives, the callback is not called.
void FacebookController::SigninToFacebook(SigninCallback callback) {
  TakeReferences();
  platform::Log& log = runtime().log();
  log.Debug("Fb login start");
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) {
    log.Warning("FacebookController: no Facebook service; sign-in is not possible");
    if (callback) callback(false, FbConnectResponseDTO{});
    return;
  }
  auto self = RefAs<FacebookController>();
  sdk->LogInWithReadPermissions(
      {"public_profile", "user_friends"}, [self, callback](const platform::FacebookLoginResult& result) {
        FacebookController* controller = self.Get();
        if (controller == nullptr) return;
        platform::IFacebook* sdk = controller->Sdk();
        platform::Log& log = controller->runtime().log();
        // The SDK's own state is checked as well as the result, because the user id and token read
        // below come from the SDK.
        if (sdk == nullptr || !result.LoggedIn || !sdk->IsLoggedIn()) {
          if (!result.Error.empty()) log.Debug("Facebook sign-in: " + result.Error);
          if (callback) callback(false, FbConnectResponseDTO{});
          log.Debug("There is a problem with facebook signin.");
          return;
        }
        controller->AccessTokenString = sdk->AccessToken();
        const std::string facebookId = sdk->UserId();
        log.Debug("Facebook logged in with FacebookId: " + facebookId);
        if (controller->_networkController == nullptr) {
          log.Error("FacebookController: no backend client; the account cannot be linked");
          // The SDK login has already succeeded here, so it is undone to keep the SDK from staying
          // signed in without a linked account.
          controller->LogoutToFacebook();
          if (callback) callback(false, FbConnectResponseDTO{});
          return;
        }
        controller->_networkController->FbConnectRequest(
            facebookId, controller->AccessTokenString, [self, callback](const FbConnectResponseDTO& reply) {
              FacebookController* controller = self.Get();
              if (controller == nullptr) return;
              platform::Log& log = controller->runtime().log();
              if (reply.success) {
                log.Debug("Facebook connect to backend!");
                log.Debug("Facebook logged in with UserId: " + reply.userId);
                // The flag is set before the callback runs, so a callback that asks IsLoggedIn
                // already sees the new state.
                if (controller->_userController != nullptr) controller->_userController->SetIsFbLoggedIn(true);
                if (callback) callback(true, reply);
              } else {
                log.Debug("Facebook cannot connect to backend!");
                controller->LogoutToFacebook();
                if (callback) callback(false, FbConnectResponseDTO{});
              }
            });
      });
}

FacebookController::SigninOutcome FacebookController::OutcomeOf(bool success, const FbConnectResponseDTO& reply,
                                                                const std::string& localUserId) {
  // Success is tested first because a failed sign-in passes a fresh record whose user id says
  // nothing. With local id "7", a successful reply for "7" gives Linked and one for "9" gives
  // OtherAccount.
  if (!success) return SigninOutcome::Failed;
  return reply.userId == localUserId ? SigninOutcome::Linked : SigninOutcome::OtherAccount;
}

// Also serves as the rollback when linking fails. The player's flag and picture are cleared even
// without an SDK.
void FacebookController::LogoutToFacebook() {
  TakeReferences();
  runtime().log().Debug("Fb logout!");
  if (platform::IFacebook* sdk = Sdk()) sdk->LogOut();
  if (_userController != nullptr) {
    _userController->SetIsFbLoggedIn(false);
    _userController->ProfilePicture.reset();
  }
}

void FacebookController::GetMyProfilePictureUrl(PictureCallback callback) {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) {
    platform::FacebookPictureResult missing;
    missing.Error = "no Facebook service";
    // With no service the callback runs before this method returns, so callers must be ready for
    // an immediate answer.
    if (callback) callback(missing);
    return;
  }
  sdk->RequestPicture("me/picture?height=100", std::move(callback));
}

void FacebookController::GetFriendPicture(const std::string& facebookId, PictureCallback callback) {
  platform::IFacebook* sdk = Sdk();
  // An empty id would leave a path without a user; id "42" gives "42/picture?height=100".
  if (sdk == nullptr || facebookId.empty()) {
    platform::FacebookPictureResult missing;
    missing.Error = sdk == nullptr ? "no Facebook service" : "no Facebook id";
    if (callback) callback(missing);
    return;
  }
  sdk->RequestPicture(facebookId + "/picture?height=100", std::move(callback));
}

void FacebookController::GetFriends(FriendsCallback callback) {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) {
    if (callback) callback({}, "no Facebook service");
    return;
  }
  sdk->RequestFriends(std::move(callback));
}

void FacebookController::SendInvite(const std::string& message) {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) {
    runtime().log().Warning("FacebookController: no Facebook service; no invitation sent");
    return;
  }
  // The answer needs only the log, so the lambda captures that and not the controller; the log
  // must outlive the request.
  platform::Log* log = &runtime().log();
  sdk->SendAppInvite(message, [log](const std::string& answer) { log->Debug(answer); });
}

void FacebookController::InitCallback() {
  platform::IFacebook* sdk = Sdk();
  // Success is read from the SDK itself; the flag handed to the completion lambdas is ignored.
  if (sdk != nullptr && sdk->IsInitialized()) {
    runtime().log().Debug("Succeed to Initialize the Facebook SDK");
    sdk->ActivateApp();
  } else {
    runtime().log().Debug("Failed to Initialize the Facebook SDK");
  }
}

void FacebookController::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& parameters) {
  LogEvent(eventName, std::nullopt, parameters);
}

void FacebookController::CustomEvent(const std::string& eventName, float valueToSum,
                                     const platform::AnalyticsParameters& parameters) {
  LogEvent(eventName, valueToSum, parameters);
}

// Both CustomEvent overloads end here. A missing sum stays distinct from a sum of 0, which is
// still sent as a value.
void FacebookController::LogEvent(const std::string& eventName, std::optional<float> valueToSum,
                                  const platform::AnalyticsParameters& parameters) {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) return;
  auto toSum = [&]() -> std::optional<double> {
    if (!valueToSum) return std::nullopt;
    return static_cast<double>(*valueToSum);
  };
  if (sdk->IsInitialized()) {
    sdk->LogAppEvent(eventName, toSum(), parameters);
    return;
  }
  // Each event sent before the SDK is ready starts its own initialisation and is handed over
  // after it, also when it failed.
  sdk->Initialize([self = RefAs<FacebookController>(), sdk, eventName, value = toSum(), parameters](bool) {
    FacebookController* controller = self.Get();
    // The waiting event is dropped when the controller has gone in the meantime.
    if (controller == nullptr) return;
    // Activation is reported first, so it precedes the event that triggered the initialisation.
    controller->InitCallback();
    sdk->LogAppEvent(eventName, value, parameters);
  });
}

}  // namespace orvane
