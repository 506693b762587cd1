/*
 * Plays the part of an ad network for tests: a call is logged as text, changes the scripted state
 * and queues the listener events that a real network would send later. A load makes its unit ready
 * only when the queued result is delivered, while a show uses up that readiness at once. Closing
 * is a step of its own, run by the show itself under auto-close or by the test otherwise. Queued
 * callbacks hold a pointer to the fake, so it must still exist when they run.
 */
#include "support/fakes/FakeAdMediation.h"

#include <algorithm>

namespace orvane::fakes {

using platform::IAdMediationListener;

void FakeAdMediation::Record(const std::string& call, const std::string& adUnitId) {
  _calls.push_back(call + "(" + adUnitId + ")");
}

// Accepts a bare name or a full entry. "ShowBanner" counts the entries for any unit,
// "ShowBanner(a)" only those for unit a. The added bracket keeps "Show" from matching
// "ShowBanner(a)".
int FakeAdMediation::CallCount(const std::string& call) const {
  return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const std::string& c) {
    return c == call || c.rfind(call + "(", 0) == 0;
  }));
}

void FakeAdMediation::Notify(const std::function<void(IAdMediationListener&)>& fn) {
  // Iterating over a copy lets listeners add or remove themselves inside the callback without
  // breaking the loop. One added during the round is first called in the next round.
  const auto snapshot = _listeners;
  for (IAdMediationListener* listener : snapshot) {
    // A listener removed by an earlier one in this round is not called.
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) continue;
    fn(*listener);
  }
}

void FakeAdMediation::Initialize(const std::string& sdkKey, const std::string& userId,
                                 std::function<void()> onInitialized) {
  _sdkKey = sdkKey;
  _userId = userId;
  Record("Initialize", userId);
  auto complete = [this, onInitialized = std::move(onInitialized)]() {
    // Set before the callback, so that IsInitialized() is already true inside it.
    _initialized = true;
    if (onInitialized) onInitialized();
  };
  if (_initializeAutomatically) {
    _pending.Post(std::move(complete));
  } else {
    _heldInitialization = std::move(complete);
  }
}

bool FakeAdMediation::CompleteInitialization() {
  if (!_heldInitialization) return false;
  // Only queues the completion: IsInitialized() stays as it was until the callback is delivered.
  _pending.Post(std::move(_heldInitialization));
  // A moved-from function has no specified content, so the reset is what makes a second call
  // return false.
  _heldInitialization = nullptr;
  return true;
}

void FakeAdMediation::SetHasUserConsent(bool consent) {
  _consent = consent;
  Record("SetHasUserConsent", consent ? "true" : "false");
}

void FakeAdMediation::SetIsAgeRestrictedUser(bool restricted) {
  _ageRestricted = restricted;
  Record("SetIsAgeRestrictedUser", restricted ? "true" : "false");
}

void FakeAdMediation::AddListener(IAdMediationListener* listener) {
  if (listener != nullptr) _listeners.push_back(listener);
}

void FakeAdMediation::RemoveListener(IAdMediationListener* listener) {
  // Searches from the back, so a listener registered twice loses its latest entry and keeps the
  // earlier one. std::next(it).base() turns the reverse iterator into a forward one to the same
  // element, which erase needs.
  auto it = std::find(_listeners.rbegin(), _listeners.rend(), listener);
  if (it != _listeners.rend()) _listeners.erase(std::next(it).base());
}

void FakeAdMediation::LoadInterstitial(const std::string& adUnitId) {
  Record("LoadInterstitial", adUnitId);
  // Fill and error code are fixed when the load is requested; scripting them afterwards affects
  // later loads but not this one.
  const bool fill = _interstitialFill;
  const int code = _loadErrorCode;
  _pending.Post([this, adUnitId, fill, code]() {
    if (fill) {
      // Marked ready before listeners hear of it, so one of them can show the ad straight from its
      // loaded callback.
      _readyInterstitials.insert(adUnitId);
      Notify([&](IAdMediationListener& l) { l.OnInterstitialLoaded(adUnitId); });
    } else {
      Notify([&](IAdMediationListener& l) { l.OnInterstitialLoadFailed(adUnitId, code); });
    }
  });
}

bool FakeAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  return _readyInterstitials.count(adUnitId) != 0;
}

void FakeAdMediation::SetInterstitialReady(const std::string& adUnitId, bool ready) {
  if (ready) {
    _readyInterstitials.insert(adUnitId);
  } else {
    _readyInterstitials.erase(adUnitId);
  }
}

void FakeAdMediation::ShowInterstitial(const std::string& adUnitId) {
  Record("ShowInterstitial", adUnitId);
  // Readiness is spent even if the show then fails as scripted, so the unit needs another load or
  // SetInterstitialReady.
  const bool ready = _readyInterstitials.erase(adUnitId) != 0;
  if (!ready || _failNextShowCode != 0) {
    // A scripted code wins over the not-ready case: after FailNextShow(5) the listeners get 5
    // whether or not the ad was ready, and without a script an unready ad reports -1. Zero means
    // no script, and the code is cleared after one use by either ad kind.
    const int code = _failNextShowCode != 0 ? _failNextShowCode : -1;
    _failNextShowCode = 0;
    _pending.Post([this, adUnitId, code]() {
      Notify([&](IAdMediationListener& l) { l.OnInterstitialDisplayFailed(adUnitId, code); });
    });
    return;
  }
  // Must be set before the auto-close below, since CloseInterstitial does nothing while no unit is
  // open. The displayed event is likewise posted before the hidden one.
  _openInterstitial = adUnitId;
  _pending.Post([this, adUnitId]() {
    Notify([&](IAdMediationListener& l) { l.OnInterstitialDisplayed(adUnitId); });
  });
  if (_autoClose) CloseInterstitial();
}

bool FakeAdMediation::CloseInterstitial() {
  if (_openInterstitial.empty()) return false;
  std::string adUnitId = std::move(_openInterstitial);
  // The explicit clear guarantees an empty string after the move, so a second close returns false
  // and posts no second hidden event.
  _openInterstitial.clear();
  _pending.Post([this, adUnitId]() {
    Notify([&](IAdMediationListener& l) { l.OnInterstitialHidden(adUnitId); });
  });
  return true;
}

void FakeAdMediation::LoadRewarded(const std::string& adUnitId) {
  Record("LoadRewarded", adUnitId);
  const bool fill = _rewardedFill;
  const int code = _loadErrorCode;
  _pending.Post([this, adUnitId, fill, code]() {
    if (fill) {
      _readyRewarded.insert(adUnitId);
      Notify([&](IAdMediationListener& l) { l.OnRewardedLoaded(adUnitId); });
    } else {
      Notify([&](IAdMediationListener& l) { l.OnRewardedLoadFailed(adUnitId, code); });
    }
  });
}

bool FakeAdMediation::IsRewardedReady(const std::string& adUnitId) const {
  return _readyRewarded.count(adUnitId) != 0;
}

void FakeAdMediation::SetRewardedReady(const std::string& adUnitId, bool ready) {
  if (ready) {
    _readyRewarded.insert(adUnitId);
  } else {
    _readyRewarded.erase(adUnitId);
  }
}

// Follows ShowInterstitial, but a successful show posts no displayed event; the first thing
// listeners hear is the reward or the hidden event.
void FakeAdMediation::ShowRewarded(const std::string& adUnitId) {
  Record("ShowRewarded", adUnitId);
  const bool ready = _readyRewarded.erase(adUnitId) != 0;
  if (!ready || _failNextShowCode != 0) {
    const int code = _failNextShowCode != 0 ? _failNextShowCode : -1;
    _failNextShowCode = 0;
    _pending.Post([this, adUnitId, code]() {
      Notify([&](IAdMediationListener& l) { l.OnRewardedDisplayFailed(adUnitId, code); });
    });
    return;
  }
  _openRewarded = adUnitId;
  if (_autoClose) CloseRewarded(_grantReward);
}

bool FakeAdMediation::CloseRewarded(bool rewarded) {
  if (_openRewarded.empty()) return false;
  std::string adUnitId = std::move(_openRewarded);
  _openRewarded.clear();
  QueueRewardedClose(adUnitId, rewarded);
  return true;
}

void FakeAdMediation::QueueRewardedClose(const std::string& adUnitId, bool rewarded) {
  if (rewarded) {
    // The reward is posted ahead of the hidden event, with label and amount copied now, so a later
    // SetReward does not alter a reward already queued.
    _pending.Post([this, adUnitId, label = _rewardLabel, amount = _rewardAmount]() {
      Notify([&](IAdMediationListener& l) { l.OnRewardReceived(adUnitId, label, amount); });
    });
  }
  _pending.Post([this, adUnitId]() {
    Notify([&](IAdMediationListener& l) { l.OnRewardedHidden(adUnitId); });
  });
}

void FakeAdMediation::CreateBanner(const std::string& adUnitId, platform::BannerPosition position) {
  Record("CreateBanner", adUnitId);
  // Creating an existing banner again moves it but keeps its colour and visibility.
  _banners[adUnitId].position = position;
}

void FakeAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, platform::Color color) {
  Record("SetBannerBackgroundColor", adUnitId);
  auto it = _banners.find(adUnitId);
  // A banner that was never created is not added here; the call is only recorded and BannerCount()
  // stays the same.
  if (it != _banners.end()) it->second.color = color;
}

void FakeAdMediation::ShowBanner(const std::string& adUnitId) {
  Record("ShowBanner", adUnitId);
  auto it = _banners.find(adUnitId);
  if (it != _banners.end()) it->second.visible = true;
}

void FakeAdMediation::HideBanner(const std::string& adUnitId) {
  Record("HideBanner", adUnitId);
  auto it = _banners.find(adUnitId);
  if (it != _banners.end()) it->second.visible = false;
}

bool FakeAdMediation::IsBannerVisible(const std::string& adUnitId) const {
  auto it = _banners.find(adUnitId);
  return it != _banners.end() && it->second.visible;
}

platform::Color FakeAdMediation::BannerColor(const std::string& adUnitId) const {
  auto it = _banners.find(adUnitId);
  // An unknown unit gives the same answer as a newly created banner, so this alone cannot show
  // that a banner exists.
  return it != _banners.end() ? it->second.color : platform::Color::Clear();
}

platform::BannerPosition FakeAdMediation::BannerPositionOf(const std::string& adUnitId) const {
  auto it = _banners.find(adUnitId);
  return it != _banners.end() ? it->second.position : platform::BannerPosition::BottomCenter;
}

}  // namespace orvane::fakes
