/*
 * Keeps one interstitial and one rewarded video in stock and turns the mediation's callbacks into
 * events that screens can wait on. Awake must run before Init, because the loads that Init sets
 * off use the ad unit ids read there. Init either re-registers with an SDK that is already running
 * or initializes it and continues in OnSdkInitialized. From then on the callbacks drive the cycle:
 * a failed load is retried after a pause, and a closed or undisplayable ad is replaced at once.
 * _lastAdShownTime is shared by both ad kinds, but only IsInterstitialLoaded checks it.
 */
#include "services/AdvertisementController.h"

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAdMediation.h"
#include "platform/io/Settings.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"

namespace orvane {

using platform::IAdMediation;

namespace {

// Lifetime watch counts that are reported; later ones are not.
bool IsWatchMilestone(int count) { return count == 5 || count == 10 || count == 15 || count == 20; }

}  // namespace

void AdvertisementController::Awake() {
  // The ad units are fixed per build.
  if (const auto* settings = runtime().Find<platform::Settings>()) {
    _interstitialAdUnitId = settings->GetString(InterstitialAdUnitSetting);
    _rewardedAdUnitId = settings->GetString(RewardedAdUnitSetting);
    _bannerAdUnitId = settings->GetString(BannerAdUnitSetting);
  }
  // One message covers all three units, and the controller carries on after it.
  if (_interstitialAdUnitId.empty() || _rewardedAdUnitId.empty() || _bannerAdUnitId.empty()) {
    runtime().log().Error("AdvertisementController: ad-unit settings are missing");
  }
}

void AdvertisementController::Start() {
  // -1 marks that no ad has been shown yet, so the first interstitial has no spacing to wait for.
  _lastAdShownTime = -1.0f;
  _adFrequency = AdFrequency;
}

void AdvertisementController::OnDestroy() {
  // The mediation outlives this controller across a game restart, so a listener left behind would
  // be called after its destruction.
  UnsubscribeSdkCallbacks();
}

// Without a hub the controller pointers stay null and the code below still runs. Each use tests
// its pointer: no user controller means ads count as not removed and watches go uncounted, and no
// analytics controller means nothing is reported.
void AdvertisementController::Init() {
  platform::Log& log = runtime().log();
  if (ControllerManager* hub = ControllerManager::Instance) {
    _configController = hub->ConfigController;
    _userController = hub->UserController;
    _analyticsController = hub->AnalyticsController;
  } else {
    log.Error("AdvertisementController: no controller hub");
  }

  _mediation = runtime().Find<IAdMediation>();
  if (_mediation == nullptr) {
    log.Error("AdvertisementController: no ad mediation service; ads are off");
    // _mediation stays null from here on, which the load, show and readiness methods treat as
    // having no ads.
    return;
  }

  if (_mediation->IsInitialized()) {
    // The process outlived a game restart: the SDK and its banner are still there.
    log.Debug("Ad SDK is already initialized");
    // OnSdkInitialized does not run on this path, so registration happens here. The readiness
    // tests avoid asking again for ads that the SDK still holds from before the restart.
    SubscribeSdkCallbacks();
    if (!IsInterstitialLoaded()) LoadInterstitial();
    if (!IsRewardedVideoLoaded()) LoadRewardedVideo();
  } else {
    std::string sdkKey;
    if (const auto* settings = runtime().Find<platform::Settings>()) sdkKey = settings->GetString(SdkKeySetting);
    if (sdkKey.empty()) log.Error("AdvertisementController: the AdSdkKey setting is missing");
    // A restart may destroy this controller before the SDK answers; only a live one reacts.
    _mediation->Initialize(sdkKey, std::string(), [self = RefAs<AdvertisementController>()]() {
      if (AdvertisementController* controller = self.Get()) controller->OnSdkInitialized();
    });
  }
  log.Debug("AdvertisementController Start Complete");
}

void AdvertisementController::OnSdkInitialized() {
  if (_mediation == nullptr) return;
  runtime().log().Debug("Ad SDK initialized");
  _mediation->SetHasUserConsent(true);
  _mediation->SetIsAgeRestrictedUser(false);
  // Registered before the first loads, because a failure reported to no listener would start no
  // retry and leave that ad kind empty.
  SubscribeSdkCallbacks();
  LoadInterstitial();
  LoadRewardedVideo();
  // Shown whether or not ads are removed, and never hidden by the game.
  _mediation->CreateBanner(_bannerAdUnitId, platform::BannerPosition::BottomCenter);
  // The banner is addressed by its ad unit id, so it is created first, then coloured, then shown.
  _mediation->SetBannerBackgroundColor(_bannerAdUnitId, platform::Color::White());
  _mediation->ShowBanner(_bannerAdUnitId);
}

void AdvertisementController::SubscribeSdkCallbacks() {
  if (_mediation == nullptr) return;
  // Removed first so that this controller is never registered twice.
  _mediation->RemoveListener(this);
  _mediation->AddListener(this);
}

void AdvertisementController::UnsubscribeSdkCallbacks() {
  if (_mediation != nullptr) _mediation->RemoveListener(this);
}

// ---- interstitial -----------------------------------------------------------------------------

bool AdvertisementController::IsInterstitialLoaded() const {
  // Comparing a float exactly with -1 works because that value is only ever assigned, not
  // computed. The limit itself still blocks: with the last ad at 100 s and a spacing of 40 s, 140
  // s gives 40 <= 40 and refuses, while 140.5 s passes on to the readiness test.
  if (_lastAdShownTime != -1.0f && Now() - _lastAdShownTime <= _adFrequency) return false;
  return _mediation != nullptr && _mediation->IsInterstitialReady(_interstitialAdUnitId);
}

void AdvertisementController::LoadInterstitial() {
  // Once ads are removed no new interstitial is requested, and this also ends the retry chain,
  // since RetryInterstitialLoad comes back through here. LoadRewardedVideo has no such test, so
  // rewarded videos stay available to those players.
  if (_mediation == nullptr || IsAdsRemoved()) return;
  _mediation->LoadInterstitial(_interstitialAdUnitId);
}

// Tests readiness but not the spacing, so a caller that wants the 40 s gap kept asks
// IsInterstitialLoaded first.
void AdvertisementController::ShowInterstitial() {
  if (_mediation == nullptr || IsAdsRemoved() || !_mediation->IsInterstitialReady(_interstitialAdUnitId)) return;
  runtime().log().Debug("Showing interstitial " + _interstitialAdUnitId);
  CrashLog("ShowInterstitial");
  // Asked again right before reporting, so a show event is sent only for an ad that is still
  // ready.
  if (!_mediation->IsInterstitialReady(_interstitialAdUnitId)) return;
  if (_analyticsController != nullptr) {
    _analyticsController->SendAdvertisementEvent("show-interstitial");
    _analyticsController->SendInterstitialAdShownEvent();
  }
  _mediation->ShowInterstitial(_interstitialAdUnitId);
  // A first stamp that covers the time the ad is on screen. OnInterstitialHidden stamps again, so
  // the gap counts from the close: shown at 100 s and closed at 130 s, the next one is possible
  // after 170 s, not 140 s.
  _lastAdShownTime = Now();
}

// Reached only when an ad was really closed. A failed display raises the event directly and so
// adds nothing to the watch count.
void AdvertisementController::TriggerOnInterstitialAdClosed() {
  OnInterstitialAdClosed.Raise();
  CountInterstitialWatch();
}

void AdvertisementController::TriggerOnInterstitialAdOpened() { OnInterstitialAdOpened.Raise(); }

// ---- rewarded video ---------------------------------------------------------------------------

bool AdvertisementController::IsRewardedVideoLoaded() const {
  return _mediation != nullptr && _mediation->IsRewardedReady(_rewardedAdUnitId);
}

void AdvertisementController::LoadRewardedVideo() {
  if (_mediation == nullptr) return;
  _mediation->LoadRewarded(_rewardedAdUnitId);
}

void AdvertisementController::ShowRewardedVideo() {
  if (_mediation == nullptr || !_mediation->IsRewardedReady(_rewardedAdUnitId)) return;
  runtime().log().Debug("Showing rewarded video " + _rewardedAdUnitId);
  if (!_mediation->IsRewardedReady(_rewardedAdUnitId)) return;
  if (_analyticsController != nullptr) {
    _analyticsController->SendAdvertisementEvent("show-rewarded");
    _analyticsController->SendRewardedAdShownEvent();
  }
  // The spacing clock starts when the video closes.
  _mediation->ShowRewarded(_rewardedAdUnitId);
}

// Unlike its interstitial counterpart this counts nothing. Rewarded watches are counted in
// OnRewardReceived, so a video closed without a reward is not a watch.
void AdvertisementController::TriggerOnRewardedAdClosed() { OnRewardedAdClosed.Raise(); }

void AdvertisementController::TriggerOnRewardedAdRewarded() { OnRewardedAdRewarded.Raise(); }

// ---- mediation callbacks ----------------------------------------------------------------------

void AdvertisementController::OnInterstitialLoaded(const std::string& adUnitId) {
  runtime().log().Debug("OnInterstitialLoaded " + adUnitId);
  CrashLog("OnInterstitialReady");
  // Waiting a frame lets the mediation's callback return before listeners of the loaded event run.
  StartRoutine(RaiseInterstitialLoadedNextFrame());
}

void AdvertisementController::OnInterstitialLoadFailed(const std::string& adUnitId, int errorCode) {
  runtime().log().Debug("OnInterstitialLoadFailed " + adUnitId + " error " + std::to_string(errorCode));
  CrashLog("OnInterstitialFail");
  // Each failure starts one retry, and a failure of that retry arrives here again. Attempts
  // therefore go on every few seconds, without a limit, until a load succeeds or ads are removed.
  StartRoutine(RetryInterstitialLoad());
}

void AdvertisementController::OnInterstitialDisplayed(const std::string& adUnitId) {
  runtime().log().Debug("OnInterstitialDisplayed " + adUnitId);
  CrashLog("OnInterstitialShow");
  TriggerOnInterstitialAdOpened();
}

void AdvertisementController::OnInterstitialDisplayFailed(const std::string& adUnitId, int errorCode) {
  runtime().log().Debug("OnInterstitialDisplayFailed " + adUnitId + " error " + std::to_string(errorCode));
  if (_analyticsController != nullptr) _analyticsController->SendInterstitialFailedShowEvent();
  LoadInterstitial();
  // Nothing was watched, but a screen waiting for the close must not wait forever.
  OnInterstitialAdClosed.Raise();
}

// Close listeners run first, then the replacement is requested, then the clock is stamped. A
// listener that calls LastAdShownTime therefore still sees the time of the show.
void AdvertisementController::OnInterstitialHidden(const std::string& adUnitId) {
  runtime().log().Debug("OnInterstitialHidden " + adUnitId);
  CrashLog("OnInterstitialDismiss");
  TriggerOnInterstitialAdClosed();
  LoadInterstitial();
  _lastAdShownTime = Now();
}

void AdvertisementController::OnRewardedLoaded(const std::string& adUnitId) {
  runtime().log().Debug("OnRewardedLoaded " + adUnitId);
}

void AdvertisementController::OnRewardedLoadFailed(const std::string& adUnitId, int errorCode) {
  runtime().log().Debug("OnRewardedLoadFailed " + adUnitId + " error " + std::to_string(errorCode));
  StartRoutine(RetryRewardedLoad());
}

void AdvertisementController::OnRewardedDisplayFailed(const std::string& adUnitId, int errorCode) {
  runtime().log().Debug("OnRewardedDisplayFailed " + adUnitId + " error " + std::to_string(errorCode));
  if (_analyticsController != nullptr) _analyticsController->SendRewardedAdFailedShowEvent();
  LoadRewardedVideo();
  // No reward came, so a waiting screen pays nothing and moves on.
  TriggerOnRewardedAdClosed();
}

void AdvertisementController::OnRewardedHidden(const std::string& adUnitId) {
  runtime().log().Debug("OnRewardedHidden " + adUnitId);
  TriggerOnRewardedAdClosed();
  LoadRewardedVideo();
  // A rewarded video also holds back interstitials: one closed at 200 s blocks them through 240 s.
  _lastAdShownTime = Now();
}

// The label and amount are only logged. The event carries no data, so its listeners decide what
// the reward is.
void AdvertisementController::OnRewardReceived(const std::string& adUnitId, const std::string& label, int amount) {
  runtime().log().Debug("OnRewardReceived " + adUnitId + " " + label + " " + std::to_string(amount));
  TriggerOnRewardedAdRewarded();
  CountRewardedWatch();
}

// ---- routines ---------------------------------------------------------------------------------

platform::Routine AdvertisementController::RaiseInterstitialLoadedNextFrame() {
  co_await platform::NextFrame{};
  OnInterstitialAdLoaded.Raise();
}

platform::Routine AdvertisementController::RetryInterstitialLoad() {
  // The fixed pause of LoadRetrySeconds, 3 s, keeps a load that fails immediately, as when
  // offline, from repeating in a tight loop.
  co_await platform::WaitSeconds{LoadRetrySeconds};
  LoadInterstitial();
}

platform::Routine AdvertisementController::RetryRewardedLoad() {
  co_await platform::WaitSeconds{LoadRetrySeconds};
  LoadRewardedVideo();
}

// ---- helpers ----------------------------------------------------------------------------------

void AdvertisementController::CountInterstitialWatch() {
  if (_userController == nullptr) return;
  const int count = _userController->GetInterstitialWatchCount() + 1;
  _userController->SetInterstitialWatchCount(count);
  if (IsWatchMilestone(count) && _analyticsController != nullptr) {
    _analyticsController->SendInterstitialWatchEvent(count);
  }
}

void AdvertisementController::CountRewardedWatch() {
  if (_userController == nullptr) return;
  const int count = _userController->GetRewardedWatchCount() + 1;
  _userController->SetRewardedWatchCount(count);
  if (IsWatchMilestone(count) && _analyticsController != nullptr) {
    _analyticsController->SendRewardedWatchEvent(count);
  }
}

// An absent user controller reads as "not removed", so ads keep running.
bool AdvertisementController::IsAdsRemoved() const {
  return _userController != nullptr && _userController->IsAdsRemoved();
}

float AdvertisementController::Now() const { return runtime().time().time(); }

void AdvertisementController::CrashLog(const std::string& line) {
  // The analytics controller drops the line until its services are known to be available.
  if (_analyticsController != nullptr) _analyticsController->SendCrashReportLog(line);
}

}  // namespace orvane
