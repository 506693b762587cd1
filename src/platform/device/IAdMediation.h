#pragma once

#include <functional>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/device/BannerPosition.h"
#include "platform/device/IAdMediationListener.h"

namespace orvane::platform {

// The ad-mediation layer: interstitials, rewarded videos and a banner, keyed by ad-unit id.
// Every callback, including the initialised one, arrives on the main thread and never from
// inside the call that caused it.
class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  virtual void Initialize(const std::string& sdkKey, const std::string& userId,
                          std::function<void()> onInitialized) = 0;
  // Survives a game restart within one process.
  virtual bool IsInitialized() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
  // Short name of the serving network, reported with ad analytics.
  virtual std::string NetworkName() const = 0;

  // Listeners are not owned; remove before the listener goes away. Adding twice calls twice.
  virtual void AddListener(IAdMediationListener* listener) = 0;
  virtual void RemoveListener(IAdMediationListener* listener) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewarded(const std::string& adUnitId) = 0;
  virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewarded(const std::string& adUnitId) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace orvane::platform
