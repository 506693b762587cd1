#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace orvane {

namespace platform {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace platform

class AdvertisementController;
class AnalyticsController;
class CollectCoinUI;
class GarageController;
class NetworkController;
class RewardPage;
class RewardedSliderUI;
class UserController;

// The result page after a race: pays the level's gold, raises the level after a win, fills the
// reward bar toward the next free car (every fifth level opens the car reward page), offers a
// multiplier on the gold (win) or a level skip (loss) for a rewarded video, and hands control
// back to the race flow when the player leaves.
class EndGamePage : public platform::Component {
 public:
  static constexpr int AppVersion = 4;
  static constexpr int GoldPerPickup = 10;
  static constexpr int BaseGold = 40;
  static constexpr int RewardedGoldFactor = 4;
  static constexpr int RewardEveryLevels = 5;
  static constexpr float FadeInSeconds = 1.0f;
  static constexpr float GoldPopSeconds = 0.55f;
  static constexpr float FillDelaySeconds = 1.5f;
  static constexpr float FillSeconds = 1.5f;
  static constexpr float ClaimRevealSeconds = 0.75f;
  static constexpr float NoThanksFadeSeconds = 1.0f;
  static constexpr float SkipSeconds = 5.0f;
  static constexpr float CounterShrinkSeconds = 0.2f;

  // ---- scene references ----
  platform::Canvas* PageCanvas = nullptr;
  platform::CanvasGroup* PageGroup = nullptr;
  platform::GameObject* Page = nullptr;
  platform::Text* LevelText = nullptr;
  // Rays and stars behind the title, shown only after a win.
  platform::GameObject* WinDecor = nullptr;
  platform::Text* GoldText = nullptr;
  platform::GameObject* GoldParent = nullptr;
  platform::Text* DeltaGoldText = nullptr;
  platform::Text* RewardedGoldText = nullptr;
  platform::GameObject* RewardContainer = nullptr;
  platform::Image* RewardFillImage = nullptr;
  platform::Text* RewardPercentageText = nullptr;
  platform::GameObject* CounterParent = nullptr;
  platform::Image* RewardedCounterFill = nullptr;
  platform::Text* CounterText = nullptr;
  platform::Button* SkipLevelButton = nullptr;
  platform::Button* MultipleRewardButton = nullptr;
  // NO THANKS / CONTINUE: the control, its label and the group that fades it in.
  platform::GameObject* NoThanksButton = nullptr;
  platform::Text* NoThanksText = nullptr;
  platform::CanvasGroup* NoThanksGroup = nullptr;
  class CollectCoinUI* CollectCoinUI = nullptr;
  class RewardedSliderUI* RewardedSliderUI = nullptr;
  class RewardPage* RewardPage = nullptr;
  platform::ParticleSystem* ConfetiParticle = nullptr;
  platform::ParticleSystem* ShineParticle = nullptr;
  platform::Text* RewardText = nullptr;
  // A failed level's encouragement, shown once no skip is on offer.
  platform::Text* RetryHint = nullptr;
  // A plain continue control of simpler layouts; leaves the page like NO THANKS.
  platform::Button* ContinueButton = nullptr;

  void Start() override;
  void OnDestroy() override;

  // time is the race time in hundredths of a second; time, carId and pickedKeysCount do not
  // change the page. onComplete runs once, when the page closes.
  void ShowEndGamePage(bool isLevelPassed, int level, int time, int goldPickedCount, int carRotateCount, int carId,
                       int pickedKeysCount, std::function<void()> onComplete);
  void OnNextButtonClicked();
  void OnSkipLevelButtonClicked();
  void OnRewardedButtonClicked();
  void ClosePopup();

  // (pickups + flips) x 10 + 40.
  static int BaseReward(int goldPickedCount, int carRotateCount);
  // The reward bar's fill after this level: 0.2 steps, a full bar on every fifth level.
  static float RewardTarget(int level);

  // Open from the moment the page shows (after any interstitial) until it closes.
  bool IsOpen() const { return _isOpen; }
  bool IsWaitingForInterstitial() const { return static_cast<bool>(_onInterstitialComplete); }
  int RewardGold() const { return _rewardGold; }
  int RewardedGold() const { return _rewardedGold; }
  int GoldBefore() const { return _goldBefore; }
  bool IsRewardedClicked() const { return _isRewardedClicked; }
  bool IsVideoWatched() const { return _isVideoWatched; }

 private:
  void Bind();
  void ShowInterstitialIfNeeded(bool isLevelPassed, int level, std::function<void()> onComplete);
  void OnInterstitialClosed();
  void OpenPage();
  void RewardProgress(std::function<void()> onComplete);
  void MultiplierOffer();
  void PlainResultPage();
  void OnMoreGoldButtonClicked(int rewardedGold);
  void OnAdRewarded();
  void OnAdClosed();
  void UnsubscribeRewarded();
  void SetPercentage(float fill);
  void SetNoThanks(const char* text, bool visible);
  void Track(platform::Tween tween);
  void KillTweens();
  bool IsRewardedVideoLoaded() const;
  platform::Routine RevealClaim(float delay);
  platform::Routine RevealNoThanks(float delay);
  platform::Routine SkipCountdown();
  void Shrink(platform::GameObject* object);

  AdvertisementController* _advertisementController = nullptr;
  platform::ObjectRef<AdvertisementController> _adsRef;
  AnalyticsController* _analyticsController = nullptr;
  UserController* _userController = nullptr;
  NetworkController* _networkController = nullptr;
  GarageController* _garageController = nullptr;
  bool _bound = false;

  bool _isLevelPassed = false;
  int _level = 0;
  int _rewardGold = 0;
  int _rewardedGold = 0;
  int _goldBefore = 0;
  bool _isRewardedClicked = false;
  bool _isVideoWatched = false;
  bool _isOpen = false;
  // Arguments kept while an interstitial plays.
  int _pendingGoldPicked = 0;
  int _pendingRotations = 0;
  std::function<void()> _onComplete;
  std::function<void()> _onInterstitialComplete;
  std::vector<platform::Tween> _tweens;
  float _fillShown = 0.0f;
};

}  // namespace orvane
