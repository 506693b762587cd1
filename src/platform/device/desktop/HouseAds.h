#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/device/IAdMediation.h"
#include "platform/device/desktop/HouseAdsOptions.h"

namespace orvane::platform {
class Runtime;
}

namespace orvane::platform::desktop {

class HouseAdsScreen;

// The desktop stand-in for an ad network. Loads answer after a short delay; an ad on screen is a
// full-screen overlay on the runtime's own UI ("HouseAdsCanvas/Overlay", close control
// "HouseAdsCanvas/Overlay/CloseButton") with a countdown; a rewarded video pays when its
// countdown ends and nothing when closed before. Banners are strips at the screen's edge.
// Callbacks are posted to the main thread, never run inside the call that caused them.
class HouseAds : public IAdMediation {
 public:
  static constexpr const char* Network = "house";
  static constexpr int NoFillErrorCode = 204;
  static constexpr int NotReadyErrorCode = -1;
  static constexpr int ShowFailedErrorCode = -2;
  static constexpr int AlreadyShowingErrorCode = -3;

  enum class AdKind { Interstitial, Rewarded };

  HouseAds(Runtime& runtime, HouseAdsOptions options);
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  void Initialize(const std::string& sdkKey, const std::string& userId,
                  std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return _initialized; }
  void SetHasUserConsent(bool consent) override { _consent = consent; }
  void SetIsAgeRestrictedUser(bool restricted) override { _ageRestricted = restricted; }
  std::string NetworkName() const override { return Network; }

  void AddListener(IAdMediationListener* listener) override;
  void RemoveListener(IAdMediationListener* listener) override;

  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;

  void LoadRewarded(const std::string& adUnitId) override;
  bool IsRewardedReady(const std::string& adUnitId) const override;
  void ShowRewarded(const std::string& adUnitId) override;

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // Takes effect for loads answered and shows asked for from now on.
  HouseAdsOptions& options() { return _options; }
  const HouseAdsOptions& options() const { return _options; }

  bool HasUserConsent() const { return _consent; }
  bool IsAgeRestrictedUser() const { return _ageRestricted; }
  bool IsShowing() const { return _open.has_value(); }
  std::optional<AdKind> ShowingKind() const;
  // Whole seconds left on the ad's countdown (rounded up); 0 when none is showing.
  int SecondsLeft() const;
  int BannerCount() const { return static_cast<int>(_banners.size()); }
  bool IsBannerVisible(const std::string& adUnitId) const;

  // Called by the screen once per frame and by its close control.
  void Tick();
  void CloseAd();

 private:
  struct PendingLoad {
    AdKind kind;
    std::string adUnitId;
    double due;
  };
  struct OpenAd {
    AdKind kind;
    std::string adUnitId;
    double endsAt;
    bool finished = false;
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    Color color = Color::White();
    bool visible = false;
  };

  double Now() const;
  HouseAdsScreen& Screen();
  void SyncBanner(const std::string& adUnitId);
  void Load(AdKind kind, const std::string& adUnitId);
  void Show(AdKind kind, const std::string& adUnitId);
  void FailDisplay(AdKind kind, const std::string& adUnitId, int errorCode);
  std::set<std::string>& Ready(AdKind kind) {
    return kind == AdKind::Interstitial ? _readyInterstitials : _readyRewarded;
  }
  // Runs fn on every listener still registered when the posted callback comes due.
  void Post(std::function<void(IAdMediationListener&)> fn);

  Runtime& _runtime;
  HouseAdsOptions _options;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::vector<IAdMediationListener*> _listeners;
  std::vector<PendingLoad> _loads;
  std::set<std::string> _readyInterstitials;
  std::set<std::string> _readyRewarded;
  std::map<std::string, Banner> _banners;
  std::optional<OpenAd> _open;
  ObjectRef<HouseAdsScreen> _screen;
  bool _initialized = false;
  bool _consent = false;
  bool _ageRestricted = false;
};

}  // namespace orvane::platform::desktop
