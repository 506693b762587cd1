/*
 * Backs the consent dialog. The close handler is also the accept action: it records consent
 * through the user controller found in Awake, then closes with the usual click. The link handlers
 * look up their address in the settings on each click and leave the dialog open.
 */
#include "ui/popups/GDPRPopup.h"

#include <string>

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/io/Settings.h"
#include "profile/UserController.h"

namespace orvane {

void GDPRPopup::Awake() {
  if (ControllerManager* hub = ControllerManager::Instance) _userController = hub->UserController;
}

void GDPRPopup::OnCloseButtonClicked() {
  if (_userController != nullptr) _userController->SetIsGdprAccepted();
  CloseWithClick();
}

void GDPRPopup::OpenSetting(const char* setting) {
  const std::string url = runtime().Get<platform::Settings>().GetString(setting);
  if (url.empty()) {
    runtime().log().Warning(std::string("privacy dialog: no address in the setting ") + setting);
    return;
  }
  OpenUrl(url);
}

void GDPRPopup::OnTermsOfServiceclicked() { OpenSetting(TermsOfServiceUrlSetting); }

void GDPRPopup::OnPrivacyPolicyClicked() { OpenSetting(PrivacyPolicyUrlSetting); }

}  // namespace orvane
