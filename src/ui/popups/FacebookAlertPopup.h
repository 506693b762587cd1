#pragma once

#include <string>

#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class Text;
}

class FacebookController;
class UserController;

// The Facebook account already belongs to another game account: OK adopts that account and
// restarts the game; closing signs out of Facebook and keeps the current record.
class FacebookAlertPopup : public Popup {
 public:
  platform::Text* NicknameText = nullptr;
  platform::Text* TrophyText = nullptr;

  void Init(const std::string& accessToken, const std::string& userId, const std::string& password,
            const std::string& nickname, int trophy);
  void OnOkClicked();
  void OnCloseButtonClicked();

  const std::string& UserId() const { return _userId; }

 private:
  void TakeReferences();

  PopupController* _popupController = nullptr;
  UserController* _userController = nullptr;
  FacebookController* _facebookController = nullptr;
  std::string _accessToken;
  std::string _userId;
  std::string _password;
  std::string _nickname;
  int _trophy = 0;
};

}  // namespace orvane
