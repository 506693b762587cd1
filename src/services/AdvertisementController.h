#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/device/IAdMediationListener.h"

namespace orvane {

namespace platform {
class IAdMediation;
}

class ConfigController;
class UserController;
class AnalyticsController;

// The one way the game shows ads: keeps an interstitial and a rewarded video loaded, shows the
// bottom banner, spaces interstitials apart and turns the mediation callbacks into its own events.
// Lives on the hub; screens subscribe just before they ask for a show.
class AdvertisementController : public platform::Component, public platform::IAdMediationListener {
 public:
  // Settings holding the build's ad units and the mediation key.
  static constexpr const char* InterstitialAdUnitSetting = "InterstitialAdUnitId";
  static constexpr const char* RewardedAdUnitSetting = "RewardedAdUnitId";
  static constexpr const char* BannerAdUnitSetting = "BannerAdUnitId";
  static constexpr const char* SdkKeySetting = "AdSdkKey";
  static constexpr float AdFrequency = 40.0f;
  static constexpr double LoadRetrySeconds = 3.0;

  // One display frame after the mediation reports a loaded interstitial.
  platform::Event<> OnInterstitialAdLoaded;
  platform::Event<> OnInterstitialAdOpened;
  // The closed events also come when the ad fails to display, so a waiting screen moves on.
  platform::Event<> OnInterstitialAdClosed;
  platform::Event<> OnRewardedAdRewarded;
  platform::Event<> OnRewardedAdClosed;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Takes its references from the hub and starts the ad mediation; returns at once.
  void Init();

  // An interstitial may be shown now: more than 40 s since the last ad and one is ready.
  bool IsInterstitialLoaded() const;
  void LoadInterstitial();
  void ShowInterstitial();
  bool IsRewardedVideoLoaded() const;
  void LoadRewardedVideo();
  void ShowRewardedVideo();

  // Raises OnInterstitialAdClosed and counts the watch.
  void TriggerOnInterstitialAdClosed();
  void TriggerOnInterstitialAdOpened();
  void TriggerOnRewardedAdClosed();
  void TriggerOnRewardedAdRewarded();

  // Game time of the last ad shown or closed; -1 before the first.
  float LastAdShownTime() const { return _lastAdShownTime; }

 private:
  void OnInterstitialLoaded(const std::string& adUnitId) override;
  void OnInterstitialLoadFailed(const std::string& adUnitId, int errorCode) override;
  void OnInterstitialDisplayed(const std::string& adUnitId) override;
  void OnInterstitialDisplayFailed(const std::string& adUnitId, int errorCode) override;
  void OnInterstitialHidden(const std::string& adUnitId) override;
  void OnRewardedLoaded(const std::string& adUnitId) override;
  void OnRewardedLoadFailed(const std::string& adUnitId, int errorCode) override;
  void OnRewardedDisplayFailed(const std::string& adUnitId, int errorCode) override;
  void OnRewardedHidden(const std::string& adUnitId) override;
  void OnRewardReceived(const std::string& adUnitId, const std::string& label, int amount) override;

  void OnSdkInitialized();
  void SubscribeSdkCallbacks();
  void UnsubscribeSdkCallbacks();
  platform::Routine RaiseInterstitialLoadedNextFrame();
  platform::Routine RetryInterstitialLoad();
  platform::Routine RetryRewardedLoad();
  void CountInterstitialWatch();
  void CountRewardedWatch();
  bool IsAdsRemoved() const;
  float Now() const;
  void CrashLog(const std::string& line);

  ConfigController* _configController = nullptr;
  UserController* _userController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  platform::IAdMediation* _mediation = nullptr;
  float _lastAdShownTime = -1.0f;
  float _adFrequency = AdFrequency;
  std::string _interstitialAdUnitId;
  std::string _rewardedAdUnitId;
  std::string _bannerAdUnitId;
};

}  // namespace orvane
