#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Template.h"

namespace orvane {

struct FbConnectResponseDTO;

namespace platform {
class GameObject;
class Image;
}  // namespace platform

class AnalyticsController;
class NetworkController;
class Popup;
class UserController;

// Opens and closes the game's dialogs, one at a time: every open first closes the open dialog,
// waits for its fade-out and only then creates the new one from its template under the popup
// canvas. A dark backdrop sits behind open dialogs.
class PopupController : public platform::Component {
 public:
  // Asks the main menu for its store page.
  platform::Event<> OnOpenStoreTriggered;

  // Scene data: set by the gameplay scene with AttachScene.
  platform::ObjectRef<platform::GameObject> PopupCanvas;
  platform::ObjectRef<platform::Image> DarkImage;

  platform::Template RateUsPopup;
  platform::Template SuggestionPopup;
  platform::Template FindOpponentPopup4;
  platform::Template FindOpponentPopup2;
  platform::Template FindOpponentPopup8;
  platform::Template NoConnectionPopup;
  platform::Template SettingsPopup;
  platform::Template DevPagePopup;
  platform::Template LeaderboardPopup;
  platform::Template RankInfoPopup;
  platform::Template SocialPopup;
  platform::Template FacebookAlertPopup;
  platform::Template GDPRPopup;
  platform::Template CarInfoPopup;
  platform::Template NoGoldWarningPopup;

  void Start() override;

  void AttachScene(platform::GameObject& popupCanvas, platform::Image& darkImage);

  bool IsPopupActive() const;
  // The open dialog (also while it fades out); null when none is open.
  Popup* ActivePopup() const { return _activePopup.Get(); }
  bool IsDarkShown() const;

  void CloseActivePopup(bool closeDark, std::function<void()> onComplete = {});
  void TriggerOpenStore();

  void ShowRateUsPopup(std::function<void()> onComplete);
  void ShowSuggestionPopup();
  void ShowFindOpponentPopup(int participantCount);
  void ShowNoConnectionPopup();
  void ShowSettingsPopup();
  void ShowDevPagePopup();
  void ShowLeaderboardPopup();
  void ShowSocialPopup();
  void ShowFacebookAlertPopup(const std::string& accessToken, const std::string& userId, const std::string& password,
                              const std::string& nickname, int trophy);
  // The same, with the values of the backend's account-link answer.
  void ShowFacebookAlertPopup(const std::string& accessToken, const FbConnectResponseDTO& reply);
  void ShowGDPRPopup();
  void ShowNoGoldWarningPopup();
  void ShowCarInfoPopup(int carID);
  void ShowRankInfoPopup();

 private:
  enum class Backdrop { Shown, Hidden, Unchanged };
  using SetUp = std::function<void(platform::GameObject&)>;

  void TakeReferences();
  void CrashLog(const char* line);
  // The shared open algorithm. scaleAtCreation empty: the template's own scale.
  void Open(const char* line, const platform::Template& recipe, Backdrop backdrop, std::optional<float> scaleAtCreation,
            bool animateScale, SetUp setUp);
  void OpenAfterClose(const char* line, const platform::Template& recipe, Backdrop backdrop,
                      std::optional<float> scaleAtCreation, bool animateScale, SetUp setUp);
  void SetDark(bool shown);
  void OnHidden();

  NetworkController* _networkController = nullptr;
  UserController* _userController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  platform::ObjectRef<Popup> _activePopup;

  // Closes requested while the open dialog fades out wait for the same fade.
  struct PendingClose {
    bool closeDark = false;
    std::function<void()> onComplete;
  };
  std::vector<PendingClose> _pendingCloses;
  // Only the latest open request creates a dialog; older ones that waited on a fade give way.
  unsigned _openRequest = 0;
};

}  // namespace orvane
