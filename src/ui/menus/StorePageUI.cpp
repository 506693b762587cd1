/*
 * Sells one offer: a click shows a rewarded video, two events from the advertisement controller
 * report back, and gold is paid once the video closes with a reward reported. The reward event
 * only raises a flag; counting, saving and paying all wait for the close. Labels and button are
 * derived afresh in Refresh from the offer's counters, the clock and the advert's readiness, so no
 * handler writes them itself.
 */
#include "ui/menus/StorePageUI.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "services/AdvertisementController.h"
#include "ui/menus/TopBarUI.h"

namespace orvane {

using namespace platform;

namespace {

// Skips an unchanged text and a label the scene did not set.
void SetLabel(Text* text, const std::string& value) {
  if (text != nullptr && text->text() != value) text->SetText(value);
}

}  // namespace

void StorePageUI::Start() {
  Bind();
  Refresh();
}

// Does its work once. Without a hub it returns with _bound still false, so the next click tries
// again.
void StorePageUI::Bind() {
  if (_bound) return;
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _bound = true;
  _advertisementController = hub->AdvertisementController;
  // The raw pointer serves normal use; this reference lets Unsubscribe find out whether the
  // controller still exists when the page is torn down.
  if (_advertisementController != nullptr) _adsRef = _advertisementController->RefAs<AdvertisementController>();
  _userController = hub->UserController;
  // This assignment replaces the whole offer, counters included, so the saved counters must be
  // loaded after it.
  _offer = StoreVideoGold(StoreVideoGold::ReadRules(runtime().Find<Settings>()));
  if (const PreferenceStore* prefs = runtime().Find<PreferenceStore>()) _offer.Load(*prefs);
}

void StorePageUI::OnDestroy() { Unsubscribe(); }

void StorePageUI::Update() {
  const bool loaded = _advertisementController != nullptr && _advertisementController->IsRewardedVideoLoaded();
  if (_shown && Now() == _shownAt && loaded == _shownLoaded) return;
  Refresh();
}

std::int64_t StorePageUI::Now() const {
  if (Clock) return Clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void StorePageUI::Refresh() {
  // One reading of the clock serves the whole refresh, so the count, the wait and the button agree
  // on the same second.
  const std::int64_t now = Now();
  const StoreVideoGold::Rules& rules = _offer.rules();
  const int left = _offer.LeftToday(now);
  const int wait = _offer.SecondsUntilNext(now);
  const bool loaded = _advertisementController != nullptr && _advertisementController->IsRewardedVideoLoaded();

  SetLabel(AmountText, "+" + std::to_string(rules.amount));
  SetLabel(LeftText, std::to_string(left) + " OF " + std::to_string(rules.dailyLimit) + " LEFT TODAY");
  std::string status;
  if (_watching) {
    status = "ENJOY THE VIDEO";
  } else if (left == 0) {
    // Tested before the wait: after the day's last video both apply, and a countdown would promise
    // a video that the limit refuses.
    status = "THAT'S ALL FOR TODAY - BACK TOMORROW";
  } else if (wait > 0) {
    char clock[48];
    // A wait of 125 seconds reads "NEXT VIDEO IN 2:05".
    std::snprintf(clock, sizeof clock, "NEXT VIDEO IN %d:%02d", wait / 60, wait % 60);
    status = clock;
  } else if (!loaded) {
    status = "LOADING A VIDEO...";
  } else {
    status = "A VIDEO IS READY";
  }
  SetLabel(StatusText, status);
  if (WatchButton != nullptr) WatchButton->SetInteractable(!_watching && loaded && _offer.CanWatch(now));
  _shownAt = now;
  _shownLoaded = loaded;
  _shown = true;
}

void StorePageUI::OnWatchVideoClicked() {
  Bind();
  const std::int64_t now = Now();
  // The button's state dates from the last refresh, so every condition is tested again here; a
  // refusal redraws the page to show the reason.
  if (_watching || _advertisementController == nullptr || !_offer.CanWatch(now) ||
      !_advertisementController->IsRewardedVideoLoaded()) {
    Refresh();
    return;
  }
  _watching = true;
  _rewarded = false;
  // Subscribed before the video is shown, so an event raised during that call is not missed.
  _advertisementController->OnRewardedAdClosed.Add(this, &StorePageUI::OnAdClosed);
  _advertisementController->OnRewardedAdRewarded.Add(this, &StorePageUI::OnAdRewarded);
  _advertisementController->ShowRewardedVideo();
  Refresh();
}

void StorePageUI::OnAdRewarded() {
  if (AdvertisementController* ads = _adsRef.Get()) ads->OnRewardedAdRewarded.Remove(this, &StorePageUI::OnAdRewarded);
  _rewarded = true;
}

void StorePageUI::OnAdClosed() {
  // A reward reported after the close no longer counts.
  Unsubscribe();
  _watching = false;
  if (_rewarded) {
    _rewarded = false;
    // The wait for the next video counts from the close, not from the click.
    const std::int64_t now = Now();
    _offer.RecordWatched(now);
    if (PreferenceStore* prefs = runtime().Find<PreferenceStore>()) {
      _offer.Store(*prefs);
      if (!prefs->Save()) runtime().log().Error("store: the watched-video count could not be saved");
    }
    if (_userController != nullptr) {
      const int amount = _offer.rules().amount;
      // The freeze comes before the gold changes: an UpdateGold in between would show the new
      // total, and the coins would then count on top of it. CollectCoin sees to lifting the
      // freeze.
      if (TopBar != nullptr) TopBar->FreezeGoldUI(true);
      _userController->SetGold(_userController->GetGold() + amount);
      if (TopBar != nullptr) TopBar->CollectCoin(amount);
    }
  }
  Refresh();
}

void StorePageUI::Unsubscribe() {
  if (AdvertisementController* ads = _adsRef.Get()) {
    ads->OnRewardedAdClosed.Remove(this, &StorePageUI::OnAdClosed);
    ads->OnRewardedAdRewarded.Remove(this, &StorePageUI::OnAdRewarded);
  }
}

}  // namespace orvane
