/*
 * Holds the other account's details while the player decides between the two accounts. Init has to
 * run before either button is used, since it fetches the controllers and stores the id and
 * password that OK passes to the player controller.
 */
#include "ui/popups/FacebookAlertPopup.h"

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "services/FacebookController.h"
#include "ui/popups/PopupController.h"

namespace orvane {

void FacebookAlertPopup::TakeReferences() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _popupController = hub->PopupController;
  _userController = hub->UserController;
  _facebookController = hub->FacebookController;
}

void FacebookAlertPopup::Init(const std::string& accessToken, const std::string& userId, const std::string& password,
                              const std::string& nickname, int trophy) {
  TakeReferences();
  _accessToken = accessToken;
  _userId = userId;
  _password = password;
  _nickname = nickname;
  _trophy = trophy;
  if (NicknameText != nullptr) NicknameText->SetText(nickname);
  if (TrophyText != nullptr) TrophyText->SetText(std::to_string(trophy));
}

void FacebookAlertPopup::OnOkClicked() {
  ControllerManager* hub = ControllerManager::Instance;
  // Both are checked before anything changes, so the player is not reset without the restart that
  // must follow.
  if (_userController == nullptr || hub == nullptr) {
    runtime().log().Error("account switch: no player controller; the account was not adopted");
    return;
  }
  _userController->ResetUserForFacebookLogin(_userId, _password);
  hub->RestartGame();
}

// If Init found no hub, both pointers are null and the click only plays its sound.
void FacebookAlertPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  if (_facebookController != nullptr) _facebookController->LogoutToFacebook();
  if (_popupController != nullptr) _popupController->CloseActivePopup(true);
}

}  // namespace orvane
