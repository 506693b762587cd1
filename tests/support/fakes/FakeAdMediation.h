#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/device/IAdMediation.h"
#include "support/fakes/PendingCallbacks.h"

namespace orvane::fakes {

// A scriptable mediation layer. Loads fill or fail as scripted, shows display then close on
// their own (or wait for CloseInterstitial / CloseRewarded), rewards are granted before the close.
// Callbacks wait for DeliverPending (or the MainThread given), never run inside the call.
// Calls() records each call as "LoadInterstitial(unit)", "ShowRewarded(unit)", ...
class FakeAdMediation : public platform::IAdMediation {
 public:
  explicit FakeAdMediation(platform::MainThread* mainThread = nullptr) : _pending(mainThread) {}

  void Initialize(const std::string& sdkKey, const std::string& userId,
                  std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return _initialized; }
  void SetHasUserConsent(bool consent) override;
  void SetIsAgeRestrictedUser(bool restricted) override;
  std::string NetworkName() const override { return _networkName; }

  void AddListener(platform::IAdMediationListener* listener) override;
  void RemoveListener(platform::IAdMediationListener* listener) override;

  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;

  void LoadRewarded(const std::string& adUnitId) override;
  bool IsRewardedReady(const std::string& adUnitId) const override;
  void ShowRewarded(const std::string& adUnitId) override;

  void CreateBanner(const std::string& adUnitId, platform::BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, platform::Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // Scripting.
  void SetInitializeAutomatically(bool automatic) { _initializeAutomatically = automatic; }
  // Completes an Initialize that was held back; false when none is waiting.
  bool CompleteInitialization();
  // As if the process outlived a game restart.
  void SetInitialized(bool initialized) { _initialized = initialized; }
  void SetInterstitialFill(bool fill) { _interstitialFill = fill; }
  void SetRewardedFill(bool fill) { _rewardedFill = fill; }
  void SetLoadErrorCode(int code) { _loadErrorCode = code; }
  // The next show of either kind fails to display with this code.
  void FailNextShow(int errorCode) { _failNextShowCode = errorCode; }
  void SetAutoClose(bool autoClose) { _autoClose = autoClose; }
  void SetGrantReward(bool grant) { _grantReward = grant; }
  void SetReward(std::string label, int amount) {
    _rewardLabel = std::move(label);
    _rewardAmount = amount;
  }
  void SetNetworkName(std::string name) { _networkName = std::move(name); }
  // Makes an ad ready (or not) without a load.
  void SetInterstitialReady(const std::string& adUnitId, bool ready);
  void SetRewardedReady(const std::string& adUnitId, bool ready);
  // Close the ad on screen when auto-close is off; false when none is open.
  bool CloseInterstitial();
  bool CloseRewarded(bool rewarded);

  std::size_t DeliverPending() { return _pending.DeliverPending(); }
  void DeliverAll() { _pending.DeliverAll(); }
  std::size_t PendingCount() const { return _pending.PendingCount(); }

  // Records.
  const std::vector<std::string>& Calls() const { return _calls; }
  int CallCount(const std::string& call) const;
  const std::string& SdkKey() const { return _sdkKey; }
  const std::string& UserId() const { return _userId; }
  bool HasUserConsent() const { return _consent; }
  bool IsAgeRestrictedUser() const { return _ageRestricted; }
  std::size_t ListenerCount() const { return _listeners.size(); }
  int BannerCount() const { return static_cast<int>(_banners.size()); }
  bool IsBannerVisible(const std::string& adUnitId) const;
  platform::Color BannerColor(const std::string& adUnitId) const;
  platform::BannerPosition BannerPositionOf(const std::string& adUnitId) const;

 private:
  struct Banner {
    platform::BannerPosition position = platform::BannerPosition::BottomCenter;
    platform::Color color = platform::Color::Clear();
    bool visible = false;
  };

  void Record(const std::string& call, const std::string& adUnitId);
  // Calls fn on each listener that is still registered when its turn comes.
  void Notify(const std::function<void(platform::IAdMediationListener&)>& fn);
  void QueueRewardedClose(const std::string& adUnitId, bool rewarded);

  PendingCallbacks _pending;
  std::vector<platform::IAdMediationListener*> _listeners;
  std::vector<std::string> _calls;
  std::set<std::string> _readyInterstitials;
  std::set<std::string> _readyRewarded;
  std::map<std::string, Banner> _banners;
  std::function<void()> _heldInitialization;
  std::string _sdkKey;
  std::string _userId;
  std::string _networkName = "fake";
  std::string _rewardLabel = "reward";
  std::string _openInterstitial;
  std::string _openRewarded;
  int _rewardAmount = 1;
  int _loadErrorCode = 204;
  int _failNextShowCode = 0;
  bool _initialized = false;
  bool _initializeAutomatically = true;
  bool _consent = false;
  bool _ageRestricted = false;
  bool _interstitialFill = true;
  bool _rewardedFill = true;
  bool _autoClose = true;
  bool _grantReward = true;
};

}  // namespace orvane::fakes
