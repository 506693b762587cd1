#pragma once

#include "platform/core/Component.h"

namespace orvane {

class PopupController;
class UserController;

// The main page of the menu; it only keeps its controller references.
class MainPageUI : public platform::Component {
 public:
  void Start() override;

  PopupController* Popups() const { return _popupController; }
  UserController* Users() const { return _userController; }

 private:
  PopupController* _popupController = nullptr;
  UserController* _userController = nullptr;
};

}  // namespace orvane
