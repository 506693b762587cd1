/*
 * Gives receivers of ad events a base class in which every handler has an empty body, so a
 * subclass compiles with just the handlers it overrides. An object is registered through
 * IAdMediation::AddListener as a plain pointer and must be removed there before it is destroyed.
 * The ad-unit id passed to each handler tells events of different units apart.
 */
#pragma once

#include <string>

namespace orvane::platform {

// What the mediation layer reports, always on the main thread. Override what you need.
class IAdMediationListener {
 public:
  virtual ~IAdMediationListener() = default;

  virtual void OnInterstitialLoaded(const std::string& adUnitId) { (void)adUnitId; }
  virtual void OnInterstitialLoadFailed(const std::string& adUnitId, int errorCode) {
    (void)adUnitId;
    (void)errorCode;
  }
  virtual void OnInterstitialDisplayed(const std::string& adUnitId) { (void)adUnitId; }
  virtual void OnInterstitialDisplayFailed(const std::string& adUnitId, int errorCode) {
    (void)adUnitId;
    (void)errorCode;
  }
  virtual void OnInterstitialHidden(const std::string& adUnitId) { (void)adUnitId; }

  virtual void OnRewardedLoaded(const std::string& adUnitId) { (void)adUnitId; }
  virtual void OnRewardedLoadFailed(const std::string& adUnitId, int errorCode) {
    (void)adUnitId;
    (void)errorCode;
  }
  // Rewarded units have no handler for a successful display, unlike interstitials.
  virtual void OnRewardedDisplayFailed(const std::string& adUnitId, int errorCode) {
    (void)adUnitId;
    (void)errorCode;
  }
  virtual void OnRewardedHidden(const std::string& adUnitId) { (void)adUnitId; }
  virtual void OnRewardReceived(const std::string& adUnitId, const std::string& label, int amount) {
    (void)adUnitId;
    (void)label;
    (void)amount;
  }
};

}  // namespace orvane::platform
