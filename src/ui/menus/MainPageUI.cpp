/*
 * Takes the popup and user controllers from the hub; without one, both stay null.
 */
#include "ui/menus/MainPageUI.h"

#include "boot/ControllerManager.h"

namespace orvane {

void MainPageUI::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _popupController = hub->PopupController;
    _userController = hub->UserController;
  }
}

}  // namespace orvane
