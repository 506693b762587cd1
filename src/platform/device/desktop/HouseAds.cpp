/*
 * Runs ads on queues and deadlines. A load request waits in _loads until Tick finds it due and,
 * when fill is on, puts its unit in a ready set; a show takes the unit out again and fills _open;
 * CloseAd empties _open. Tick is driven by the screen object's Update, so loads and countdowns
 * move only once Screen() has built that object. State changes at once, while listeners hear of it
 * later through Post. A unit must be loaded before it is shown, and CreateBanner must come before
 * the other banner calls have any effect.
 */
#include "platform/device/desktop/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/desktop/HouseAdsScreen.h"

namespace orvane::platform::desktop {

HouseAds::HouseAds(Runtime& runtime, HouseAdsOptions options) : _runtime(runtime), _options(std::move(options)) {}

HouseAds::~HouseAds() {
  if (HouseAdsScreen* screen = _screen.Get()) {
    // Clearing the owner first means an Update or a close click that still reaches the screen does
    // nothing with this dying object.
    screen->Detach();
    _runtime.Destroy(&screen->gameObject());
  }
}

// Ads run on the wall-clock side of the game: pausing or slowing the game does not stretch them.
double HouseAds::Now() const { return _runtime.time().unscaledTimeAsDouble(); }

// Banners and the open ad are kept here rather than in the UI, so when the reference yields no
// screen a new one can be built and brought up to the current state.
HouseAdsScreen& HouseAds::Screen() {
  if (HouseAdsScreen* screen = _screen.Get()) return *screen;
  HouseAdsScreen& screen = HouseAdsScreen::Create(_runtime, *this);
  _screen = screen.RefAs<HouseAdsScreen>();
  for (const auto& [adUnitId, banner] : _banners) {
    screen.SetBanner(adUnitId, banner.position, banner.color, banner.visible);
  }
  // ShowOverlay blanks the countdown text; the next Tick fills it in again.
  if (_open) screen.ShowOverlay(_open->kind);
  return screen;
}

void HouseAds::Post(std::function<void(IAdMediationListener&)> fn) {
  // _alive is the only owner of its flag, so the weak_ptr expires with this object and a callback
  // that comes due afterwards returns before touching a member.
  _runtime.mainThread().Post([this, alive = std::weak_ptr<bool>(_alive), fn = std::move(fn)]() {
    if (alive.expired()) return;
    // A listener may add or remove listeners while it is being called, which would invalidate
    // iterators into _listeners. The loop walks a copy instead; one added during the round is
    // first called by a later callback.
    const auto snapshot = _listeners;
    for (IAdMediationListener* listener : snapshot) {
      // One removed by an earlier listener in this round is not called.
      if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) continue;
      fn(*listener);
    }
  });
}

void HouseAds::Initialize(const std::string&, const std::string&, std::function<void()> onInitialized) {
  // The tick drives loads and countdowns, so the screen exists from the start.
  Screen();
  _runtime.mainThread().Post(
      [this, alive = std::weak_ptr<bool>(_alive), onInitialized = std::move(onInitialized)]() {
        if (alive.expired()) return;
        // Set here and not in Initialize itself, so IsInitialized turns true just before
        // onInitialized runs.
        _initialized = true;
        if (onInitialized) onInitialized();
      });
}

void HouseAds::AddListener(IAdMediationListener* listener) {
  if (listener != nullptr) _listeners.push_back(listener);
}

void HouseAds::RemoveListener(IAdMediationListener* listener) {
  // A listener added twice is called twice and needs two removals. The search from the back finds
  // the latest entry, and since base() points one past a reverse iterator, next(it).base() is the
  // found element itself: removing A from {A, B, A} erases index 2.
  auto it = std::find(_listeners.rbegin(), _listeners.rend(), listener);
  if (it != _listeners.rend()) _listeners.erase(std::next(it).base());
}

// ---- loading ----------------------------------------------------------------------------------

void HouseAds::LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
void HouseAds::LoadRewarded(const std::string& adUnitId) { Load(AdKind::Rewarded, adUnitId); }

bool HouseAds::IsInterstitialReady(const std::string& adUnitId) const {
  return _readyInterstitials.count(adUnitId) != 0;
}

bool HouseAds::IsRewardedReady(const std::string& adUnitId) const { return _readyRewarded.count(adUnitId) != 0; }

void HouseAds::Load(AdKind kind, const std::string& adUnitId) {
  Screen();
  // One request per ad unit at a time; asking again while one is out changes nothing.
  const bool pending = std::any_of(_loads.begin(), _loads.end(), [&](const PendingLoad& load) {
    return load.kind == kind && load.adUnitId == adUnitId;
  });
  if (pending) return;
  // The due time is fixed at the request: with a delay of 1.0, a load asked for at 12.0 is due at
  // 13.0, even if the option changes in between.
  _loads.push_back({kind, adUnitId, Now() + _options.loadDelaySeconds});
}

// ---- showing ----------------------------------------------------------------------------------

void HouseAds::ShowInterstitial(const std::string& adUnitId) { Show(AdKind::Interstitial, adUnitId); }
void HouseAds::ShowRewarded(const std::string& adUnitId) { Show(AdKind::Rewarded, adUnitId); }

void HouseAds::Show(AdKind kind, const std::string& adUnitId) {
  HouseAdsScreen& screen = Screen();
  // Tested before the ready set is touched, so a show refused because another ad is open leaves
  // its own loaded ad ready for later.
  if (_open) {
    FailDisplay(kind, adUnitId, AlreadyShowingErrorCode);
    return;
  }
  // A shown or failed ad is used up either way.
  if (Ready(kind).erase(adUnitId) == 0) {
    FailDisplay(kind, adUnitId, NotReadyErrorCode);
    return;
  }
  if (_options.failShow) {
    FailDisplay(kind, adUnitId, ShowFailedErrorCode);
    return;
  }
  const double seconds = kind == AdKind::Interstitial ? _options.interstitialSeconds : _options.rewardedSeconds;
  _open = OpenAd{kind, adUnitId, Now() + seconds};
  screen.ShowOverlay(kind);
  // Must follow ShowOverlay, which clears this text.
  screen.SetCountdown(std::to_string(SecondsLeft()));
  _runtime.log().Debug("house ads: showing " + adUnitId);
  // Only interstitials report being displayed. A rewarded show that succeeds is first heard of
  // through its reward or its close.
  if (kind == AdKind::Interstitial) {
    Post([adUnitId](IAdMediationListener& l) { l.OnInterstitialDisplayed(adUnitId); });
  }
}

void HouseAds::FailDisplay(AdKind kind, const std::string& adUnitId, int errorCode) {
  _runtime.log().Debug("house ads: cannot show " + adUnitId + " (" + std::to_string(errorCode) + ")");
  if (kind == AdKind::Interstitial) {
    Post([adUnitId, errorCode](IAdMediationListener& l) { l.OnInterstitialDisplayFailed(adUnitId, errorCode); });
  } else {
    Post([adUnitId, errorCode](IAdMediationListener& l) { l.OnRewardedDisplayFailed(adUnitId, errorCode); });
  }
}

std::optional<HouseAds::AdKind> HouseAds::ShowingKind() const {
  if (!_open) return std::nullopt;
  return _open->kind;
}

int HouseAds::SecondsLeft() const {
  if (!_open) return 0;
  const double left = _open->endsAt - Now();
  // With 4.2 seconds left this gives 5, with 0.3 it gives 1, and past the deadline 0 instead of a
  // negative number.
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void HouseAds::CloseAd() {
  if (!_open) return;
  const OpenAd closed = std::move(*_open);
  // Emptied before the callback is posted, so a second close returns at the top and each ad is
  // reported hidden once. It also rules out a late reward, because Tick pays only for an ad that
  // is still open at its end.
  _open.reset();
  if (HouseAdsScreen* screen = _screen.Get()) screen->HideOverlay();
  _runtime.log().Debug("house ads: closed " + closed.adUnitId);
  const std::string adUnitId = closed.adUnitId;
  if (closed.kind == AdKind::Interstitial) {
    Post([adUnitId](IAdMediationListener& l) { l.OnInterstitialHidden(adUnitId); });
  } else {
    Post([adUnitId](IAdMediationListener& l) { l.OnRewardedHidden(adUnitId); });
  }
}

void HouseAds::Tick() {
  const double now = Now();

  // Answers to loads that are due, in the order they were asked for.
  std::vector<PendingLoad> due;
  // Erasing returns the following entry, so the iterator steps forward only past loads that are
  // kept.
  for (auto it = _loads.begin(); it != _loads.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = _loads.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingLoad& load : due) {
    const std::string adUnitId = load.adUnitId;
    // The fill switch is read when the load is answered, not when it was requested.
    if (!_options.fill) {
      if (load.kind == AdKind::Interstitial) {
        Post([adUnitId](IAdMediationListener& l) { l.OnInterstitialLoadFailed(adUnitId, NoFillErrorCode); });
      } else {
        Post([adUnitId](IAdMediationListener& l) { l.OnRewardedLoadFailed(adUnitId, NoFillErrorCode); });
      }
      continue;
    }
    // Ready before the callback is posted, so a listener can show the ad straight from its loaded
    // callback.
    Ready(load.kind).insert(adUnitId);
    if (load.kind == AdKind::Interstitial) {
      Post([adUnitId](IAdMediationListener& l) { l.OnInterstitialLoaded(adUnitId); });
    } else {
      Post([adUnitId](IAdMediationListener& l) { l.OnRewardedLoaded(adUnitId); });
    }
  }

  if (!_open) return;
  if (HouseAdsScreen* screen = _screen.Get()) screen->SetCountdown(std::to_string(SecondsLeft()));
  // With closeAtEnd off, a finished ad stays open at 0 until it is closed; without the finished
  // flag its reward would be posted again on each later Tick.
  if (_open->finished || now < _open->endsAt) return;
  _open->finished = true;
  if (_open->kind == AdKind::Rewarded) {
    // Watched to the end: the reward is reported before the close.
    const std::string adUnitId = _open->adUnitId;
    Post([adUnitId, label = _options.rewardLabel, amount = _options.rewardAmount](IAdMediationListener& l) {
      l.OnRewardReceived(adUnitId, label, amount);
    });
  }
  // Looked at once per ad, when the countdown ends. Turning the option on after that leaves the ad
  // to its close control.
  if (_options.closeAtEnd) CloseAd();
}

// ---- banners ----------------------------------------------------------------------------------

void HouseAds::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // Creating an existing banner again moves it; there is never a second strip for one unit.
  Banner& banner = _banners[adUnitId];
  // Only the position is overwritten: an existing banner keeps its colour and visibility, and a
  // new one starts hidden.
  banner.position = position;
  SyncBanner(adUnitId);
}

void HouseAds::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) return;
  it->second.color = color;
  SyncBanner(adUnitId);
}

void HouseAds::ShowBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) return;
  it->second.visible = true;
  SyncBanner(adUnitId);
}

void HouseAds::HideBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) return;
  it->second.visible = false;
  SyncBanner(adUnitId);
}

bool HouseAds::IsBannerVisible(const std::string& adUnitId) const {
  auto it = _banners.find(adUnitId);
  return it != _banners.end() && it->second.visible;
}

// The unit must already be in _banners, since at() throws otherwise; callers create or find it
// first. If Screen() has to build the screen, the banner is set twice with the same values, which
// changes nothing.
void HouseAds::SyncBanner(const std::string& adUnitId) {
  const Banner& banner = _banners.at(adUnitId);
  Screen().SetBanner(adUnitId, banner.position, banner.color, banner.visible);
}

}  // namespace orvane::platform::desktop
