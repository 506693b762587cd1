#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

class UserController;

// The privacy consent: accepting stores the consent in the player record at once; the two
// links open in the system browser.
class GDPRPopup : public Popup {
 public:
  static constexpr const char* TermsOfServiceUrlSetting = "TermsOfServiceUrl";
  static constexpr const char* PrivacyPolicyUrlSetting = "PrivacyPolicyUrl";

  void Awake() override;
  void OnCloseButtonClicked();
  void OnTermsOfServiceclicked();
  void OnPrivacyPolicyClicked();

 private:
  void OpenSetting(const char* setting);

  UserController* _userController = nullptr;
};

}  // namespace orvane
