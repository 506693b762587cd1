/*
 * Runs the settings dialog. Start copies the controllers out of the hub first, because both
 * refreshes read them, then draws the sound and Facebook state. The sound and Facebook handlers
 * ask a controller to act and draw again from what it reports, so no copy of the mute or login
 * state is kept here. Facebook sign-in answers through a callback: the click turns input off and
 * the loader on, and OnSignedIn decides what follows.
 */
#include "ui/popups/SettingsPopup.h"

#include "backend/FbConnectResponseDTO.h"
#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/SettingsController.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"
#include "services/AudioController.h"
#include "services/FacebookController.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

// With no hub the pointers stay null, and the handlers then skip the calls that need them.
void SettingsPopup::TakeReferences() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _settingsController = hub->SettingsController;
  _analyticsController = hub->AnalyticsController;
  _audioController = hub->AudioController;
  _popupController = hub->PopupController;
  _userController = hub->UserController;
  _facebookController = hub->FacebookController;
  _networkController = hub->NetworkController;
}

void SettingsPopup::Start() {
  TakeReferences();
  RefreshMute();
  if (DevButton != nullptr) DevButton->SetActive(false);
  RefreshFacebookButtons();
}

// Without a settings controller the dialog shows sound as on.
void SettingsPopup::RefreshMute() {
  const bool muted = _settingsController != nullptr && _settingsController->IsAudioMuted();
  if (MuteImage != nullptr) MuteImage->SetSprite(muted ? MuteSprite : UnMuteSprite);
  if (MuteText != nullptr) MuteText->SetText(muted ? "SOUND OFF" : "SOUND ON");
}

// The two buttons are opposites, so one login test sets both; without a Facebook controller the
// connect button is the active one.
void SettingsPopup::RefreshFacebookButtons() {
  const bool loggedIn = _facebookController != nullptr && _facebookController->IsLoggedIn();
  if (FbDisconnectButton != nullptr) FbDisconnectButton->SetActive(loggedIn);
  if (FbConnectButton != nullptr) FbConnectButton->SetActive(!loggedIn);
}

void SettingsPopup::PlayOpenClip() {
  if (_audioController != nullptr) _audioController->PlayOneShot(_audioController->AudioOpen);
}

Routine SettingsPopup::PlayClickNextFrame() {
  // After the switch has been applied: the click is heard only when sound has just come on.
  co_await WaitSeconds{0.0f};
  PlayOpenClip();
}

void SettingsPopup::OnAudioClicked() {
  // This call has to come before the refresh, since RefreshMute reads the state back through
  // IsAudioMuted.
  if (_settingsController != nullptr) _settingsController->MuteAudio();
  RefreshMute();
  StartRoutine(PlayClickNextFrame());
  if (_analyticsController != nullptr) _analyticsController->SendClickEvent("audio");
}

void SettingsPopup::OnSupportClicked() {
  PlayOpenClip();
  if (_popupController != nullptr) _popupController->ShowSuggestionPopup();
  if (_analyticsController != nullptr) _analyticsController->SendClickEvent("support");
}

void SettingsPopup::OnRateUsClicked() {
  PlayOpenClip();
  if (_analyticsController != nullptr) _analyticsController->SendClickEvent("rate_us");
  OpenUrl(StoreUrl());
}

void SettingsPopup::OnPrivacyClicked() {
  PlayOpenClip();
  if (_popupController != nullptr) _popupController->ShowGDPRPopup();
}

void SettingsPopup::SetBusy(bool busy) {
  if (Group != nullptr) Group->SetInteractable(!busy);
  if (Loader != nullptr) Loader->SetActive(busy);
}

void SettingsPopup::OnFacebookConnectButtonClicked() {
  if (_facebookController == nullptr) {
    runtime().log().Error("settings: no Facebook controller; cannot sign in");
    return;
  }
  SetBusy(true);
  // The reply can come after the dialog is gone. The handle then gives null and the reply is
  // dropped, where a captured this would dangle.
  auto self = RefAs<SettingsPopup>();
  _facebookController->SigninToFacebook([self](bool success, const FbConnectResponseDTO& reply) {
    if (SettingsPopup* popup = self.Get()) popup->OnSignedIn(success, reply);
  });
}

void SettingsPopup::OnSignedIn(bool success, const FbConnectResponseDTO& reply) {
  const std::string localId = _userController != nullptr ? _userController->GetUserId() : std::string();
  // The outcome depends on the local player's id as well as on the reply; with no user controller
  // that id is an empty string.
  switch (FacebookController::OutcomeOf(success, reply, localId)) {
    case FacebookController::SigninOutcome::Failed:
      SetBusy(false);
      return;
    case FacebookController::SigninOutcome::Linked:
      SetBusy(false);
      RefreshFacebookButtons();
      if (_popupController != nullptr) _popupController->CloseActivePopup(true);
      return;
    case FacebookController::SigninOutcome::OtherAccount:
      // _facebookController is used unchecked here: a reply arrives only after the click handler
      // has found the controller.
      if (_popupController != nullptr)
        _popupController->ShowFacebookAlertPopup(_facebookController->AccessTokenString, reply);
      return;
  }
}

void SettingsPopup::OnFacebookDisconnectClicked() {
  if (_facebookController != nullptr) _facebookController->LogoutToFacebook();
  RefreshFacebookButtons();
}

void SettingsPopup::OnCloseButtonClicked() { CloseWithClick(); }

void SettingsPopup::OnDevPanelButtonClicked() {
  if (_popupController != nullptr) _popupController->ShowDevPagePopup();
}

}  // namespace orvane
