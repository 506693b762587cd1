/*
 * Declares the widgets, click handlers and private steps of the dialog. Each public widget pointer
 * may stay null, in which case the code skips that widget. The handlers work through controller
 * pointers that stay null until Start fills them.
 */
#pragma once

#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

class AnalyticsController;
class AudioController;
class FacebookController;
class NetworkController;
class SettingsController;
class UserController;
struct FbConnectResponseDTO;

// The settings dialog: sound switch, support form, rating, Facebook connect or disconnect and
// the privacy consent.
class SettingsPopup : public Popup {
 public:
  platform::GameObject* DevButton = nullptr;
  platform::Image* MuteImage = nullptr;
  // Shown by MuteImage while audio is muted; UnMuteSprite is shown otherwise.
  platform::Sprite MuteSprite;
  platform::Sprite UnMuteSprite;
  platform::GameObject* FbConnectButton = nullptr;
  platform::GameObject* FbDisconnectButton = nullptr;
  platform::GameObject* Loader = nullptr;
  platform::CanvasGroup* Group = nullptr;
  // Says in words what MuteImage shows.
  platform::Text* MuteText = nullptr;

  void Start() override;

  void OnAudioClicked();
  void OnSupportClicked();
  void OnRateUsClicked();
  void OnPrivacyClicked();
  void OnFacebookConnectButtonClicked();
  void OnFacebookDisconnectClicked();
  void OnCloseButtonClicked();
  void OnDevPanelButtonClicked();

 private:
  void TakeReferences();
  void RefreshMute();
  void RefreshFacebookButtons();
  void SetBusy(bool busy);
  // Ends what OnFacebookConnectButtonClicked began. It can use _facebookController unchecked, so
  // call it only after that handler's null test.
  void OnSignedIn(bool success, const FbConnectResponseDTO& reply);
  platform::Routine PlayClickNextFrame();
  void PlayOpenClip();

  // These pointers are copied from the hub by TakeReferences and are not deleted here.
  SettingsController* _settingsController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  AudioController* _audioController = nullptr;
  PopupController* _popupController = nullptr;
  UserController* _userController = nullptr;
  FacebookController* _facebookController = nullptr;
  NetworkController* _networkController = nullptr;
};

}  // namespace orvane
