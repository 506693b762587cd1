/*
 * Keeps a single dialog open and queues work behind its fade-out. The Show methods normally pick a
 * template, backdrop and scale and pass through OpenAfterClose, which numbers the request and
 * hands the creation step to CloseActivePopup as its callback. That callback runs at once when
 * nothing is open, otherwise from OnHidden when Popup::Hide reports the end of the fade.
 * _activePopup, _pendingCloses and _openRequest together hold the state, so a change to one of
 * these steps must keep the three in agreement.
 */
#include "ui/popups/PopupController.h"

#include <utility>

#include "backend/NetworkController.h"
#include "backend/FbConnectResponseDTO.h"
#include "boot/ControllerManager.h"
#include "garage/CarInfoPopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "services/AnalyticsController.h"
#include "ui/popups/FacebookAlertPopup.h"
#include "ui/popups/FindOpponentPopup.h"
#include "ui/popups/Popup.h"
#include "ui/popups/RateUsPopup.h"

namespace orvane {

using namespace platform;

void PopupController::Start() { TakeReferences(); }

// Fills only the references that are still null, so it can be called again until the hub has its
// controllers.
void PopupController::TakeReferences() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  if (_networkController == nullptr) _networkController = hub->NetworkController;
  if (_userController == nullptr) _userController = hub->UserController;
  if (_analyticsController == nullptr) _analyticsController = hub->AnalyticsController;
}

void PopupController::AttachScene(GameObject& popupCanvas, Image& darkImage) {
  PopupCanvas = popupCanvas.Ref();
  DarkImage = darkImage.RefAs<Image>();
}

bool PopupController::IsPopupActive() const { return _activePopup.Get() != nullptr; }

bool PopupController::IsDarkShown() const {
  const Image* dark = DarkImage.Get();
  return dark != nullptr && dark->gameObject().activeSelf();
}

void PopupController::CrashLog(const char* line) {
  TakeReferences();
  if (_analyticsController != nullptr) _analyticsController->SendCrashReportLog(line);
}

void PopupController::SetDark(bool shown) {
  if (Image* dark = DarkImage.Get()) dark->gameObject().SetActive(shown);
}

// Closes the open dialog, or joins a fade already under way. onComplete can run before this call
// returns, namely when no dialog is open, so callers must have their own state ready first.
void PopupController::CloseActivePopup(bool closeDark, std::function<void()> onComplete) {
  CrashLog("CloseActivePopup");
  Popup* popup = _activePopup.Get();
  if (popup == nullptr) {
    _pendingCloses.clear();
    if (onComplete) onComplete();
    return;
  }
  // A non-empty queue means Hide has been called; a second call would restart the fade and replace
  // its callback.
  const bool hideRunning = !_pendingCloses.empty();
  _pendingCloses.push_back({closeDark, std::move(onComplete)});
  if (hideRunning) return;
  ObjectRef<PopupController> self = RefAs<PopupController>();
  popup->Hide([self] {
    if (PopupController* popups = self.Get()) popups->OnHidden();
  });
}

void PopupController::OnHidden() {
  // The reference and the queue are emptied before the callbacks run, because a callback may open
  // a new dialog or ask for another close.
  _activePopup.Reset();
  std::vector<PendingClose> closes = std::move(_pendingCloses);
  _pendingCloses.clear();
  // Backdrop changes come before the callbacks so that an open waiting here has the last word: a
  // close with closeDark followed by ShowSettingsPopup turns the backdrop off, then on again.
  for (const PendingClose& close : closes) {
    if (close.closeDark) SetDark(false);
  }
  for (PendingClose& close : closes) {
    if (close.onComplete) close.onComplete();
  }
}

void PopupController::TriggerOpenStore() { OnOpenStoreTriggered.Raise(); }

void PopupController::Open(const char* line, const Template& recipe, Backdrop backdrop,
                           std::optional<float> scaleAtCreation, bool animateScale, SetUp setUp) {
  CrashLog(line);
  OpenAfterClose(line, recipe, backdrop, scaleAtCreation, animateScale, std::move(setUp));
}

void PopupController::OpenAfterClose(const char* line, const Template& recipe, Backdrop backdrop,
                                     std::optional<float> scaleAtCreation, bool animateScale, SetUp setUp) {
  // Say requests 5 and 6 both wait on one fade: OnHidden runs both callbacks, 5 no longer equals
  // _openRequest and returns, and 6 builds its dialog.
  const unsigned request = ++_openRequest;
  ObjectRef<PopupController> self = RefAs<PopupController>();
  // The closure may run after this call has returned, so it holds copies of the label, template
  // and setup.
  const std::string name = line;
  // Passing false leaves the backdrop alone between two dialogs; the callback then sets it as the
  // new dialog needs.
  CloseActivePopup(false, [self, request, recipe, backdrop, scaleAtCreation, animateScale, setUp, name] {
    PopupController* popups = self.Get();
    if (popups == nullptr || request != popups->_openRequest) return;
    GameObject* canvas = popups->PopupCanvas.Get();
    if (canvas == nullptr || !recipe.build) {
      popups->runtime().log().Error("PopupController: " + name + ": no popup canvas or template in this scene");
      return;
    }
    if (backdrop == Backdrop::Shown) popups->SetDark(true);
    if (backdrop == Backdrop::Hidden) popups->SetDark(false);
    GameObject* object = popups->runtime().Instantiate(recipe, canvas);
    // Must precede Show, whose scale tween starts from the current scale. An empty value, as for
    // the rating prompt, keeps the template's own.
    if (scaleAtCreation)
      object->transform().SetLocalScale(Vector3(*scaleAtCreation, *scaleAtCreation, *scaleAtCreation));
    Popup* popup = object->GetComponent<Popup>();
    if (popup == nullptr) {
      popups->runtime().log().Error("PopupController: " + name + ": template " + recipe.name + " holds no popup");
      popups->runtime().Destroy(object);
      return;
    }
    // Data goes in before the dialog is registered and shown, so Show starts on a filled dialog.
    if (setUp) setUp(*object);
    popups->_activePopup = popup->RefAs<Popup>();
    popup->Show(animateScale);
  });
}

void PopupController::ShowRateUsPopup(std::function<void()> onComplete) {
  // The race flow waits for this continuation: when the prompt cannot be built it still runs.
  auto shared = std::make_shared<std::function<void()>>(std::move(onComplete));
  if (!RateUsPopup.build || PopupCanvas.Get() == nullptr) {
    CrashLog("ShowRateUsPopup");
    runtime().log().Error("PopupController: ShowRateUsPopup: no rating prompt in this scene; going on without it");
    if (*shared) (*shared)();
    return;
  }
  Open("ShowRateUsPopup", RateUsPopup, Backdrop::Hidden, std::nullopt, false, [shared](GameObject& object) {
    // The class keyword is required: within PopupController the plain name finds the template
    // member of the same name.
    if (auto* prompt = object.GetComponent<class RateUsPopup>()) prompt->Init(*shared);
  });
}

void PopupController::ShowSuggestionPopup() {
  Open("ShowSuggestionPopup", SuggestionPopup, Backdrop::Shown, 0.0f, true, {});
}

// Logs its line here, before the connection check, and so calls OpenAfterClose directly; Open
// would log it twice.
void PopupController::ShowFindOpponentPopup(int participantCount) {
  CrashLog("ShowFindOpponentPopup");
  TakeReferences();
  if (_networkController == nullptr || !_networkController->IsNetworkConnected()) {
    ShowNoConnectionPopup();
    return;
  }
  // Counts other than 2 and 8 use FindOpponentPopup4, yet Init still receives the count as passed.
  const Template& recipe = participantCount == 8   ? FindOpponentPopup8
                           : participantCount == 2 ? FindOpponentPopup2
                                                   : FindOpponentPopup4;
  OpenAfterClose("ShowFindOpponentPopup", recipe, Backdrop::Shown, 0.0f, true, [participantCount](GameObject& object) {
    if (auto* search = object.GetComponent<FindOpponentPopup>()) search->Init(participantCount);
  });
}

void PopupController::ShowNoConnectionPopup() {
  Open("ShowNoConnectionPopup", NoConnectionPopup, Backdrop::Shown, 0.0f, true, {});
}

void PopupController::ShowSettingsPopup() { Open("ShowSettingsPopup", SettingsPopup, Backdrop::Shown, 0.0f, true, {}); }

void PopupController::ShowDevPagePopup() { Open("ShowDevPagePopup", DevPagePopup, Backdrop::Shown, 0.0f, true, {}); }

void PopupController::ShowLeaderboardPopup() {
  Open("ShowLeaderboardPopup", LeaderboardPopup, Backdrop::Shown, 0.0f, true, {});
}

void PopupController::ShowSocialPopup() { Open("ShowSocialPopup", SocialPopup, Backdrop::Shown, 0.0f, true, {}); }

void PopupController::ShowFacebookAlertPopup(const std::string& accessToken, const std::string& userId,
                                             const std::string& password, const std::string& nickname, int trophy) {
  Open("ShowFacebookAlertPopup", FacebookAlertPopup, Backdrop::Shown, 0.0f, true,
       [accessToken, userId, password, nickname, trophy](GameObject& object) {
         if (auto* alert = object.GetComponent<class FacebookAlertPopup>()) {
           alert->Init(accessToken, userId, password, nickname, trophy);
         }
       });
}

void PopupController::ShowFacebookAlertPopup(const std::string& accessToken, const FbConnectResponseDTO& reply) {
  ShowFacebookAlertPopup(accessToken, reply.userId, reply.password, reply.nickname, reply.trophy);
}

void PopupController::ShowGDPRPopup() { Open("ShowGDPRPopup", GDPRPopup, Backdrop::Shown, 0.0f, true, {}); }

void PopupController::ShowNoGoldWarningPopup() {
  Open("ShowNoGoldWarningPopup", NoGoldWarningPopup, Backdrop::Shown, 0.0f, true, {});
}

void PopupController::ShowCarInfoPopup(int carID) {
  Open("ShowCarInfoPopup", CarInfoPopup, Backdrop::Shown, 0.0f, true, [carID](GameObject& object) {
    if (auto* info = object.GetComponent<class CarInfoPopup>()) info->Init(carID);
  });
}

// Appears at full size with a fade only, and leaves the backdrop as it finds it.
void PopupController::ShowRankInfoPopup() {
  Open("ShowRankInfoPopup", RankInfoPopup, Backdrop::Unchanged, 1.0f, false, {});
}

}  // namespace orvane
