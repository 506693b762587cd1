/*
 * Drives the end-of-level page from an optional interstitial to the callback that runs on closing.
 * ShowEndGamePage stores the results and OpenPage resets the page and credits a pass; the flow
 * then goes either through the reward bar to the multiplier offer or straight to the plain result
 * page. The gold read at opening, the base reward and the claimed amount are kept in members,
 * because the ad events that use them arrive much later. Delays run as routines and animations go
 * through Track, so closing or reopening the page can stop them together.
 */
#include "ui/menus/EndGamePage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "ui/menus/CollectCoinUI.h"
#include "ui/menus/RewardPage.h"
#include "ui/menus/RewardedSliderUI.h"

namespace orvane {

using namespace platform;

namespace {

void Show(GameObject* object, bool visible) {
  // A missing object is skipped, so callers can pass optional scene references unchecked.
  if (object != nullptr) object->SetActive(visible);
}

void Show(Component* component, bool visible) {
  if (component != nullptr) component->gameObject().SetActive(visible);
}

void SetScale(GameObject* object, float scale) {
  if (object != nullptr) object->transform().SetLocalScale(Vector3(scale, scale, scale));
}

void SetScale(Component* component, float scale) {
  if (component != nullptr) SetScale(&component->gameObject(), scale);
}

void SetLabel(Text* label, std::string text) {
  if (label != nullptr) label->SetText(std::move(text));
}

std::string Plus(int amount) { return "+" + Format::ToString(amount); }

}  // namespace

void EndGamePage::Start() {
  Bind();
  // Adding the handler only when it is absent keeps one click from being handled twice.
  if (RewardedSliderUI != nullptr &&
      !RewardedSliderUI->MoreGoldButtonClicked.Contains(this, &EndGamePage::OnMoreGoldButtonClicked)) {
    RewardedSliderUI->MoreGoldButtonClicked.Add(this, &EndGamePage::OnMoreGoldButtonClicked);
  }
  if (ContinueButton != nullptr && !ContinueButton->onClick.Contains(this, &EndGamePage::OnNextButtonClicked)) {
    ContinueButton->onClick.Add(this, &EndGamePage::OnNextButtonClicked);
  }
}

// Called from both Start and ShowEndGamePage, as either may come first. With no hub yet, _bound
// stays false and the next call tries again; after a success further calls do nothing.
void EndGamePage::Bind() {
  if (_bound) return;
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _bound = true;
  _advertisementController = hub->AdvertisementController;
  if (_advertisementController != nullptr) _adsRef = _advertisementController->RefAs<AdvertisementController>();
  _analyticsController = hub->AnalyticsController;
  _userController = hub->UserController;
  _networkController = hub->NetworkController;
  _garageController = hub->GarageController;
}

void EndGamePage::OnDestroy() {
  UnsubscribeRewarded();
  // The ad controller may outlive this page, so its events must not keep a handler on a destroyed
  // object.
  if (AdvertisementController* ads = _adsRef.Get()) {
    ads->OnInterstitialAdClosed.Remove(this, &EndGamePage::OnInterstitialClosed);
  }
  KillTweens();
}

// Pickups and rotations pay the same rate: 3 pickups and 2 rotations give 5 * GoldPerPickup +
// BaseGold.
int EndGamePage::BaseReward(int goldPickedCount, int carRotateCount) {
  return (goldPickedCount + carRotateCount) * GoldPerPickup + BaseGold;
}

// The level's place in its reward cycle, above 0 and at most 1. In a cycle of 5, level 7 leaves a
// remainder of 2 and gives 0.4.
float EndGamePage::RewardTarget(int level) {
  float target = std::fmod(static_cast<float>(level), static_cast<float>(RewardEveryLevels)) /
                 static_cast<float>(RewardEveryLevels);
  // A negative level number never reaches here in play; keep the bar in range regardless.
  if (target < 0.0f) target += 1.0f;
  // A level that completes the cycle leaves no remainder, which has to read as a full bar, not an
  // empty one.
  return target == 0.0f ? 1.0f : target;
}

// ---- 1. interstitial gate ----

void EndGamePage::ShowEndGamePage(bool isLevelPassed, int level, int, int goldPickedCount, int carRotateCount,
                                  int, int, std::function<void()> onComplete) {
  // The gate below reads the user and ad controllers, so they must be bound by now.
  Bind();
  _isLevelPassed = isLevelPassed;
  _level = level;
  _pendingGoldPicked = goldPickedCount;
  _pendingRotations = carRotateCount;
  _onComplete = std::move(onComplete);
  ShowInterstitialIfNeeded(isLevelPassed, level, [this] { OpenPage(); });
}

// The page opens through onComplete on either path: at once when no ad is due, or from the ad's
// close event. The first level, a failed level, removed ads and an ad that is not loaded all skip
// the interstitial.
void EndGamePage::ShowInterstitialIfNeeded(bool isLevelPassed, int level, std::function<void()> onComplete) {
  const bool adsRemoved = _userController != nullptr && _userController->IsAdsRemoved();
  AdvertisementController* ads = _adsRef.Get();
  if (level != 1 && isLevelPassed && !adsRemoved && ads != nullptr && ads->IsInterstitialLoaded()) {
    // The continuation and the handler are in place before the ad is shown, so a close reported
    // during that call still opens the page.
    _onInterstitialComplete = std::move(onComplete);
    ads->OnInterstitialAdClosed.Add(this, &EndGamePage::OnInterstitialClosed);
    ads->ShowInterstitial();
    return;
  }
  onComplete();
}

void EndGamePage::OnInterstitialClosed() {
  if (AdvertisementController* ads = _adsRef.Get()) {
    ads->OnInterstitialAdClosed.Remove(this, &EndGamePage::OnInterstitialClosed);
  }
  // Emptying the member before the call means a repeated close event finds nothing to run and
  // cannot open the page twice.
  std::function<void()> next = std::exchange(_onInterstitialComplete, {});
  if (next) next();
}

// ---- 2. opening ----

void EndGamePage::OpenPage() {
  // A page still open from an earlier level is finished first, so nothing of it leaks in.
  StopAllRoutines();
  KillTweens();
  UnsubscribeRewarded();

  // Must be read before the base reward is credited. With 100 gold, a base reward of 50 and a
  // claim of 150, the balance goes to 150 and then to 250, because the claim is added to this
  // value.
  _goldBefore = _userController != nullptr ? _userController->GetGold() : 0;
  SetLabel(GoldText, Format::ToString(_goldBefore));

  _isRewardedClicked = false;
  _isVideoWatched = false;
  _rewardedGold = 0;
  _isOpen = true;

  if (PageCanvas != nullptr) PageCanvas->SetEnabled(true);
  if (PageGroup != nullptr) {
    PageGroup->SetInteractable(true);
    PageGroup->SetBlocksRaycasts(true);
    PageGroup->SetAlpha(0.0f);
  }
  Show(Page, true);
  if (PageGroup != nullptr) {
    CanvasGroup* group = PageGroup;
    Track(runtime()
              .Get<TweenManager>()
              .To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, FadeInSeconds)
              .SetTarget(*group));
  }

  Show(RewardContainer, false);
  Show(NoThanksButton, false);
  Show(MultipleRewardButton, false);
  Show(RetryHint, false);

  // Worked out for a failed level too, but only the passed path below credits it.
  _rewardGold = BaseReward(_pendingGoldPicked, _pendingRotations);
  SetLabel(RewardedGoldText, Plus(RewardedGoldFactor * _rewardGold));

  if (_analyticsController != nullptr) _analyticsController->SendLevelEndEvent(_level, _isLevelPassed);

  Show(WinDecor, _isLevelPassed);
  // Returns before the level and the gold are changed, so a failed level leaves both as they were.
  if (!_isLevelPassed) {
    SetLabel(LevelText, "LEVEL FAILED!");
    PlainResultPage();
    return;
  }

  // Saved as soon as the page opens, so progress does not depend on how the player leaves it.
  if (_userController != nullptr) _userController->SetLevel(_userController->GetLevel() + 1);
  Show(CounterParent, false);
  Show(SkipLevelButton, false);
  // The only credit of the base reward; a claimed multiplier replaces it later.
  if (_userController != nullptr) _userController->SetGold(_userController->GetGold() + _rewardGold);
  SetLabel(LevelText, "LEVEL COMPLETED!");

  const int rewardCarId = _garageController != nullptr ? _garageController->GetRewardCarId() : -1;
  // Here -1 means there is no reward car, so the progress bar and the steps behind it are skipped.
  if (rewardCarId == -1) {
    Show(RewardContainer, false);
    PlainResultPage();
    return;
  }
  SetLabel(DeltaGoldText, Plus(_rewardGold));
  if (GoldParent != nullptr) {
    Show(GoldParent, true);
    SetScale(GoldParent, 0.0f);
    Track(TransformTweens::Scale(GoldParent->transform(), 1.0f, GoldPopSeconds).SetEase(Ease::OutBack));
  }
  Show(RewardContainer, false);
  RewardProgress([this] { MultiplierOffer(); });
}

// ---- 3. reward progress ----

void EndGamePage::RewardProgress(std::function<void()> onComplete) {
  const float target = RewardTarget(_level);
  // Only the last fifth of the way is animated: for a target of 0.4 the bar starts at 0.2 and the
  // text runs from 20% to 40%.
  const float start = target - 0.2f;
  if (RewardFillImage != nullptr) RewardFillImage->SetFillAmount(start);
  SetPercentage(start);
  Show(RewardContainer, true);

  Image* fill = RewardFillImage;
  // The tween outlives this method, so it works on a member and not on a local variable.
  float* shown = &_fillShown;
  _fillShown = start;
  Track(runtime()
            .Get<TweenManager>()
            .To([shown] { return *shown; },
                [this, fill, shown](float value) {
                  *shown = value;
                  if (fill != nullptr) fill->SetFillAmount(value);
                  SetPercentage(value);
                },
                target, FillSeconds)
            .SetDelay(FillDelaySeconds)
            .LinkTo(*this)
            .OnComplete([this, target, onComplete = std::move(onComplete)] {
              // A full bar opens the reward page and hands it the continuation. Calling onComplete
              // here as well would start the offer twice.
              if (target >= 1.0f && RewardPage != nullptr) {
                RewardPage->gameObject().SetActive(true);
                RewardPage->GiveReward(onComplete);
                return;
              }
              onComplete();
            }));
}

void EndGamePage::SetPercentage(float fill) {
  // Rounded to the nearest whole percent, so a fill of 0.296 reads 30%.
  SetLabel(RewardPercentageText, Format::ToString(Mathf::RoundToInt(fill * 100.0f)) + "%");
}

// ---- 4. multiplier offer ----

void EndGamePage::MultiplierOffer() {
  // The call can come by way of the reward page, after this page has been closed.
  if (!_isOpen) return;
  if (IsRewardedVideoLoaded()) {
    if (RewardedSliderUI != nullptr) {
      RewardedSliderUI->SetGold(_rewardGold);
      RewardedSliderUI->Play();
    }
    Show(MultipleRewardButton, false);
    // The claim button appears at 0.6 s and the way to refuse it at 2.5 s, so the offer stands
    // alone for about two seconds.
    StartRoutine(RevealClaim(0.6f));
    SetNoThanks("NO THANKS", false);
    StartRoutine(RevealNoThanks(2.5f));
    return;
  }
  // With no video to offer, the coins fly for the base reward now. The balance was already
  // credited in OpenPage, so this only animates the label.
  if (CollectCoinUI != nullptr) CollectCoinUI->CollectCoin(_goldBefore, _rewardGold);
  Show(MultipleRewardButton, false);
  SetNoThanks("CONTINUE", true);
}

// ---- 5. plain result page ----

void EndGamePage::PlainResultPage() {
  // An earlier countdown may have shrunk these two to zero, and they would stay invisible when
  // shown again.
  SetScale(CounterParent, 1.0f);
  SetScale(SkipLevelButton, 1.0f);
  SetScale(MultipleRewardButton, 0.0f);

  if (_isLevelPassed) {
    Show(GoldParent, true);
    SetScale(GoldParent, 1.0f);
    SetLabel(DeltaGoldText, Plus(_rewardGold));
    Show(CounterParent, false);
    Show(SkipLevelButton, false);
    Show(MultipleRewardButton, false);
    if (IsRewardedVideoLoaded()) {
      if (RewardedSliderUI != nullptr) {
        RewardedSliderUI->SetGold(_rewardGold);
        RewardedSliderUI->Play();
      }
      StartRoutine(RevealClaim(2.0f));
      SetNoThanks("NO THANKS", false);
      StartRoutine(RevealNoThanks(3.5f));
    } else {
      SetNoThanks("CONTINUE", true);
    }
    return;
  }

  // A failed level has no gold to show, so a loaded video is offered as a way to skip the level
  // instead.
  Show(RewardContainer, false);
  Show(GoldParent, false);
  Show(MultipleRewardButton, false);
  if (IsRewardedVideoLoaded()) {
    Show(SkipLevelButton, true);
    if (RewardedCounterFill != nullptr) RewardedCounterFill->SetFillAmount(1.0f);
    SetLabel(CounterText, "5");
    Show(CounterParent, true);
    SetNoThanks("NO THANKS", false);
    StartRoutine(RevealNoThanks(3.5f));
    StartRoutine(SkipCountdown());
  } else {
    Show(SkipLevelButton, false);
    SetNoThanks("CONTINUE", true);
    // With no skip offer there is nothing to wait for; otherwise the hint comes only when the
    // countdown ends.
    Show(RetryHint, true);
  }
}

void EndGamePage::SetNoThanks(const char* text, bool visible) {
  SetLabel(NoThanksText, text);
  // RevealNoThanks may have been stopped in mid-fade, leaving the group transparent, so showing it
  // at once has to restore the alpha.
  if (visible && NoThanksGroup != nullptr) NoThanksGroup->SetAlpha(1.0f);
  Show(NoThanksButton, visible);
}

// ---- 6.-8. reveal routines and the skip countdown ----

Routine EndGamePage::RevealClaim(float delay) {
  co_await WaitSeconds{delay};
  // Scaled to zero before being activated, so the button cannot flash at full size before it
  // grows.
  SetScale(MultipleRewardButton, 0.0f);
  SetScale(RewardedSliderUI, 0.0f);
  Show(MultipleRewardButton, true);
  if (MultipleRewardButton != nullptr) {
    Track(TransformTweens::Scale(MultipleRewardButton->transform(), 1.0f, ClaimRevealSeconds).SetEase(Ease::OutBack));
  }
  if (RewardedSliderUI != nullptr) {
    Track(TransformTweens::Scale(RewardedSliderUI->transform(), 1.0f, ClaimRevealSeconds).SetEase(Ease::OutBack));
  }
}

Routine EndGamePage::RevealNoThanks(float delay) {
  co_await WaitSeconds{delay};
  // Made transparent before it is shown, for the same reason as the zero scale in RevealClaim.
  if (NoThanksGroup != nullptr) NoThanksGroup->SetAlpha(0.0f);
  Show(NoThanksButton, true);
  if (NoThanksGroup != nullptr) {
    CanvasGroup* group = NoThanksGroup;
    Track(runtime()
              .Get<TweenManager>()
              .To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                  NoThanksFadeSeconds)
              .SetEase(Ease::OutQuad)
              .SetTarget(*group));
  }
}

Routine EndGamePage::SkipCountdown() {
  const float start = runtime().time().time();
  while (true) {
    // Measured from the clock and not summed per frame, so uneven frames do not change the length
    // of the countdown.
    const float elapsed = runtime().time().time() - start;
    // The share of time left falls from 1 to 0; after a quarter of SkipSeconds it is 0.75.
    const float left = (SkipSeconds - elapsed) / SkipSeconds;
    if (RewardedCounterFill != nullptr) RewardedCounterFill->SetFillAmount(left);
    if (left <= 0.0f) {
      Shrink(CounterParent);
      Shrink(SkipLevelButton != nullptr ? &SkipLevelButton->gameObject() : nullptr);
      // The offer is gone: what is left is another go at the level, and the page says so
      // instead of ending on a lone "NO THANKS".
      SetLabel(NoThanksText, "TRY AGAIN");
      Show(RetryHint, true);
      co_return;
    }
    SetLabel(CounterText, Format::ToString(Mathf::TruncToInt(SkipSeconds + 1.0f - elapsed)));
    co_await NextFrame{};
  }
}

void EndGamePage::Shrink(GameObject* object) {
  if (object == nullptr) return;
  // The object may be gone by the time the tween ends, so the callback checks a reference. Hiding
  // it only then keeps the shrink visible.
  ObjectRef<GameObject> ref = object->Ref();
  Track(TransformTweens::Scale(object->transform(), 0.0f, CounterShrinkSeconds)
            .SetEase(Ease::OutQuad)
            .OnComplete([ref] {
              if (GameObject* o = ref.Get()) o->SetActive(false);
            }));
}

// ---- 9.-10. claim and rewarded video ----

void EndGamePage::OnMoreGoldButtonClicked(int rewardedGold) {
  // Stored first, because the ad handlers pay out and display this amount later.
  _rewardedGold = rewardedGold;
  OnRewardedButtonClicked();
}

// A skip carries no gold: _rewardedGold is still the 0 set in OpenPage, so OnAdRewarded writes
// back the balance the page opened with.
void EndGamePage::OnSkipLevelButtonClicked() { OnRewardedButtonClicked(); }

void EndGamePage::OnRewardedButtonClicked() {
  // One claim per opening. The flag is set before the ad starts and cleared only by OpenPage, so a
  // second click does nothing.
  if (!_isOpen || _isRewardedClicked) return;
  _isRewardedClicked = true;
  // After a pass this sends the level already raised in OpenPage; after a failure it sends the
  // level that was just lost.
  if (_networkController != nullptr && _userController != nullptr) {
    _networkController->LevelRewardedRequest(_userController->GetLevel(), AppVersion);
  }
  AdvertisementController* ads = _adsRef.Get();
  if (ads == nullptr) return;
  // Subscribed before the video is shown, so an event raised during that call is not missed.
  ads->OnRewardedAdClosed.Add(this, &EndGamePage::OnAdClosed);
  ads->OnRewardedAdRewarded.Add(this, &EndGamePage::OnAdRewarded);
  ads->ShowRewardedVideo();
}

void EndGamePage::OnAdRewarded() {
  if (AdvertisementController* ads = _adsRef.Get()) {
    // Removed at once, so a reward reported twice for one video is handled once.
    ads->OnRewardedAdRewarded.Remove(this, &EndGamePage::OnAdRewarded);
  }
  // OnAdClosed reads this flag to tell a rewarded video from one closed early.
  _isVideoWatched = true;
  SetLabel(DeltaGoldText, Plus(_rewardedGold));
  // The claimed amount replaces the base reward; it is not added to it.
  if (_userController != nullptr) _userController->SetGold(_goldBefore + _rewardedGold);
}

void EndGamePage::OnAdClosed() {
  // A reward reported after the close no longer counts.
  UnsubscribeRewarded();
  Show(MultipleRewardButton, false);
  Show(SkipLevelButton, false);
  if (_isLevelPassed) {
    // Without a reward the base amount credited in OpenPage stands, and the page stays open.
    if (!_isVideoWatched) return;
    // The label counts again from the gold at opening, so it ends on the same total that
    // OnAdRewarded saved.
    if (CollectCoinUI != nullptr) CollectCoinUI->CollectCoin(_goldBefore, _rewardedGold);
    SetLabel(DeltaGoldText, Format::ToString(_rewardedGold));
    SetLabel(NoThanksText, "CONTINUE");
    return;
  }
  if (!_isVideoWatched) return;
  // OpenPage does not advance a failed level, so the earned skip does it here, before the closing
  // callback runs.
  if (_userController != nullptr) _userController->SetLevel(_userController->GetLevel() + 1);
  ClosePopup();
}

void EndGamePage::UnsubscribeRewarded() {
  AdvertisementController* ads = _adsRef.Get();
  if (ads == nullptr) return;
  ads->OnRewardedAdClosed.Remove(this, &EndGamePage::OnAdClosed);
  ads->OnRewardedAdRewarded.Remove(this, &EndGamePage::OnAdRewarded);
}

bool EndGamePage::IsRewardedVideoLoaded() const {
  AdvertisementController* ads = _adsRef.Get();
  return ads != nullptr && ads->IsRewardedVideoLoaded();
}

// ---- 11. closing ----

void EndGamePage::OnNextButtonClicked() { ClosePopup(); }

void EndGamePage::ClosePopup() {
  // A second close stops here, so the continuation runs at most once per opening.
  if (!_isOpen) return;
  _isOpen = false;
  // A reveal or countdown still waiting would otherwise switch buttons back on after the page has
  // closed.
  StopAllRoutines();
  KillTweens();
  // A closed page pays nothing more.
  UnsubscribeRewarded();
  if (PageCanvas != nullptr) PageCanvas->SetEnabled(false);
  if (PageGroup != nullptr) {
    PageGroup->SetInteractable(false);
    PageGroup->SetBlocksRaycasts(false);
    PageGroup->SetAlpha(0.0f);
  }
  Show(Page, false);
  if (RewardedSliderUI != nullptr) RewardedSliderUI->Stop();
  // Moved out first: the continuation may open the page again.
  std::function<void()> onComplete = std::exchange(_onComplete, {});
  if (onComplete) onComplete();
}

void EndGamePage::Track(Tween tween) {
  // Finished tweens are dropped on each call, so the list does not keep growing while the page is
  // in use.
  std::erase_if(_tweens, [](const Tween& t) { return !t.IsActive(); });
  _tweens.push_back(std::move(tween));
}

void EndGamePage::KillTweens() {
  // The list is taken out of the member first, so a Track call made while tweens are being killed
  // could not disturb the loop.
  std::vector<Tween> tweens = std::exchange(_tweens, {});
  for (Tween& t : tweens) t.Kill();
}

}  // namespace orvane
