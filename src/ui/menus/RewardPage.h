#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectRef.h"
#include "platform/tween/Tween.h"

namespace orvane {

namespace platform {
class Canvas;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class AdvertisementController;
class GameplayController;
class GarageController;
class UserController;

// The car reward page: a small 3D scene in front of the camera shows the next reward car rocking
// before a spinning backdrop; the player wins it by watching a rewarded video or declines it (it
// is offered again the next time the reward bar fills).
class RewardPage : public platform::Component {
 public:
  static constexpr float BackdropTurnSeconds = 10.0f;
  static constexpr float RockSeconds = 1.8f;
  static constexpr float RockDegrees = 25.0f;
  static constexpr float ControlGrowSeconds = 0.75f;
  static constexpr float ClaimDelaySeconds = 1.0f;
  static constexpr float DeclineDelaySeconds = 3.0f;
  // How long the "no video ready" notice stays after a claim that found none.
  static constexpr float NoVideoNoticeSeconds = 2.5f;

  // Raised each time the page opens.
  static inline platform::Event<> RewardPageOpened;

  // ---- scene references ----
  platform::CanvasGroup* PageGroup = nullptr;
  platform::Canvas* PageCanvas = nullptr;
  platform::GameObject* RewardScene = nullptr;       // root of the 3D reward scene
  std::vector<platform::GameObject*> CarModels;      // index = car id
  class GameplayController* GameplayController = nullptr;
  platform::GameObject* EndPageObject = nullptr;     // hidden while the reward scene shows
  platform::Transform* CameraTransform = nullptr;    // the reward scene copies its pose
  platform::Transform* CarContainer = nullptr;       // rocks the shown car
  platform::Transform* BackgroundSprite = nullptr;   // spins behind the car
  platform::Transform* RewardButtonContainer = nullptr;
  platform::Transform* NoThanksButtonContainer = nullptr;
  // Shown for a moment when the claim finds no video ready.
  platform::Text* NoVideoText = nullptr;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Opens the page; onComplete runs once, when it closes.
  void GiveReward(std::function<void()> onComplete);
  // The claim control.
  void OnRewardedVideoClicked();
  // The decline control.
  void OnCloseRewardClicked();

  bool IsOpen() const { return _isOpen; }
  int CarId() const { return _carId; }

 private:
  void Bind();
  void SetEnvironment(bool on);
  void OnAdRewarded();
  void OnAdClosed();
  void Unsubscribe();
  void Finish();
  void ShowNoVideoNotice(bool show);

  AdvertisementController* _advertisementController = nullptr;
  platform::ObjectRef<AdvertisementController> _adsRef;
  UserController* _userController = nullptr;
  GarageController* _garageController = nullptr;

  int _carId = -1;
  bool _isRewardedClicked = false;
  bool _isRewardedWatched = false;
  bool _isOpen = false;
  double _noVideoUntil = 0.0;
  std::function<void()> _onComplete;
  platform::Tween _backgroundSpriteTween;
  platform::Tween _carContainerTween;
  platform::Tween _rewardButtonTween;
  platform::Tween _noThanksButtonTween;
};

}  // namespace orvane
