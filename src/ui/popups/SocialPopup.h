#pragma once

#include <memory>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/device/FacebookFriend.h"
#include "ui/popups/Friend.h"
#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace platform

class FacebookController;
class FriendListItem;
class NetworkController;
class UserController;
struct FbConnectResponseDTO;

// The social dialog: signed out, the player's own row and a connect control; signed in, the
// player and their friends by trophies, with an invitation control.
class SocialPopup : public Popup {
 public:
  static constexpr float RowHeight = 74.0f;
  static constexpr const char* InviteMessage = "Come and Race with me!";

  platform::GameObject* ConnectedPanel = nullptr;
  platform::GameObject* NotConnectedPanel = nullptr;
  platform::GameObject* Preloader = nullptr;
  platform::Template ListItem;
  platform::RectTransform* FriendContentArea = nullptr;
  platform::CanvasGroup* Group = nullptr;
  FriendListItem* MyNotConnectedListItem = nullptr;

  void Start() override;

  void OnFacebookConnectButtonClicked();
  void OnFacebookInviteButtonClicked();
  void OnCloseButtonClicked();

  // The rows of the connected list, in display order.
  const std::vector<FriendListItem*>& Rows() const { return _rows; }

 private:
  void TakeReferences();
  void Arrange();
  void SetBusy(bool busy);
  void OnSignedIn(bool success, const FbConnectResponseDTO& reply);
  void FillFriends(const std::vector<platform::FacebookFriend>& friends);
  void ClearRows();
  platform::Routine ProfilePictureRoutine();

  PopupController* _popupController = nullptr;
  FacebookController* _facebookController = nullptr;
  NetworkController* _networkController = nullptr;
  UserController* _userController = nullptr;
  std::vector<FriendListItem*> _rows;
  std::vector<std::shared_ptr<Friend>> _friends;
  bool _pictureRoutineRunning = false;
};

}  // namespace orvane
