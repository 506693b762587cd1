/*
 * Runs one offer of a reward car at a time, from opening to the continuation given by the caller.
 * GiveReward resets the state of the last offer, picks the car, swaps the game view for the reward
 * scene and starts the animations. A claim then waits for the ad events, while a decline closes
 * directly. Each way out goes through Finish, which restores the game view before it runs the
 * continuation.
 */
#include "ui/menus/RewardPage.h"

#include "platform/core/Runtime.h"

#include <algorithm>
#include <utility>

#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rotation.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "race/GameplayController.h"
#include "services/AdvertisementController.h"

namespace orvane {

using namespace platform;

void RewardPage::Start() { Bind(); }

void RewardPage::Update() {
  if (NoVideoText != nullptr && NoVideoText->gameObject().activeSelf() &&
      runtime().time().timeAsDouble() >= _noVideoUntil) {
    ShowNoVideoNotice(false);
  }
}

void RewardPage::ShowNoVideoNotice(bool show) {
  if (NoVideoText == nullptr) return;
  NoVideoText->gameObject().SetActive(show);
  // A claim at 40.0 seconds shows the notice until 42.5; another failed claim at 41.0 moves the
  // end to 43.5.
  if (show) _noVideoUntil = runtime().time().timeAsDouble() + NoVideoNoticeSeconds;
}

void RewardPage::Bind() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _advertisementController = hub->AdvertisementController;
  if (_advertisementController != nullptr) _adsRef = _advertisementController->RefAs<AdvertisementController>();
  _userController = hub->UserController;
  _garageController = hub->GarageController;
}

void RewardPage::OnDestroy() {
  Unsubscribe();
  _backgroundSpriteTween.Kill();
  _carContainerTween.Kill();
}

void RewardPage::GiveReward(std::function<void()> onComplete) {
  // The page may be opened before its Start has run, so the controllers are looked up here if
  // still missing.
  if (_garageController == nullptr || _userController == nullptr) Bind();
  RewardPageOpened.Raise();

  if (EndPageObject != nullptr) EndPageObject->SetActive(false);
  _onComplete = std::move(onComplete);
  _isOpen = true;

  // The pose is copied once per opening; the scene does not follow later camera moves.
  if (RewardScene != nullptr && CameraTransform != nullptr) {
    RewardScene->transform().SetPosition(CameraTransform->position());
    RewardScene->transform().SetRotation(CameraTransform->rotation());
  }

  _isRewardedClicked = false;
  _isRewardedWatched = false;
  ShowNoVideoNotice(false);
  SetEnvironment(true);
  // Hides the model left over from an earlier opening, which would otherwise stand beside the new
  // one.
  for (GameObject* model : CarModels) {
    if (model != nullptr) model->SetActive(false);
  }

  _carId = _garageController != nullptr ? _garageController->GetRewardCarId() : -1;
  runtime().log().Debug("Gift id: " + std::to_string(_carId));
  // The environment is already switched on here, and Finish undoes that. The continuation then
  // runs inside this call, before GiveReward returns.
  if (_carId < 0) {
    // Nothing left to give: hand straight back instead of leaving the player on an empty scene.
    Finish();
    return;
  }
  if (_carId < static_cast<int>(CarModels.size()) && CarModels[_carId] != nullptr) {
    CarModels[_carId]->SetActive(true);
  }

  // A full relative turn at constant speed ends each lap at the angle where it began, so the
  // restart does not show. One lap in 10 seconds is 36 degrees per second.
  if (BackgroundSprite != nullptr) {
    _backgroundSpriteTween.Kill();
    _backgroundSpriteTween =
        TransformTweens::LocalRotate(*BackgroundSprite, Vector3(0.0f, 0.0f, -360.0f), BackdropTurnSeconds,
                                     RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
  }
  if (CarContainer != nullptr) {
    _carContainerTween.Kill();
    // The start angle is set before the tween is made, so the car rocks evenly between -25 and 25
    // degrees, 1.8 seconds each way.
    CarContainer->SetLocalRotation(Rotation::Euler(Vector3(0.0f, -RockDegrees, 0.0f)));
    _carContainerTween = TransformTweens::LocalRotate(*CarContainer, Vector3(0.0f, RockDegrees, 0.0f), RockSeconds)
                             .SetEase(Ease::InOutBack)
                             .SetLoops(-1, LoopType::Yoyo);
  }

  // The scale drops to zero at once, which keeps the control out of sight during its delay. The
  // claim control is full size at 1.75 seconds and the decline control at 3.75.
  const auto grow = [](Transform* control, Tween& handle, float delay) {
    if (control == nullptr) return;
    handle.Kill();
    control->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    handle = TransformTweens::Scale(*control, 1.0f, ControlGrowSeconds).SetDelay(delay);
  };
  grow(RewardButtonContainer, _rewardButtonTween, ClaimDelaySeconds);
  grow(NoThanksButtonContainer, _noThanksButtonTween, DeclineDelaySeconds);
}

void RewardPage::OnRewardedVideoClicked() {
  // A second click would subscribe again and ask for another video.
  if (!_isOpen || _isRewardedClicked) return;
  if (_advertisementController != nullptr && !_advertisementController->IsRewardedVideoLoaded()) {
    // No car without a video, and nothing was asked for: the one request of this opening stays
    // for when a video is ready. The player is told why nothing happened.
    ShowNoVideoNotice(true);
    return;
  }
  _isRewardedClicked = true;
  ShowNoVideoNotice(false);
  if (_advertisementController == nullptr) {
    Finish();
    return;
  }
  // Subscribed before the request, so a result reported during the call is not missed.
  _advertisementController->OnRewardedAdClosed.Add(this, &RewardPage::OnAdClosed);
  _advertisementController->OnRewardedAdRewarded.Add(this, &RewardPage::OnAdRewarded);
  _advertisementController->ShowRewardedVideo();
}

// Only notes that the reward was earned; the car is handed over when the ad closes.
void RewardPage::OnAdRewarded() {
  if (AdvertisementController* ads = _adsRef.Get()) ads->OnRewardedAdRewarded.Remove(this, &RewardPage::OnAdRewarded);
  _isRewardedWatched = true;
}

void RewardPage::OnAdClosed() {
  // A reward reported after the close no longer counts.
  Unsubscribe();
  if (_isRewardedWatched && _userController != nullptr && _carId >= 0) {
    std::vector<int>& inventory = _userController->GetCarInventory();
    // A car already owned is not added twice, but it still becomes the selected one.
    if (std::find(inventory.begin(), inventory.end(), _carId) == inventory.end()) inventory.push_back(_carId);
    _userController->SetCarInventory(inventory);
    _userController->SetSelectedCarId(_carId);
  }
  Finish();
}

void RewardPage::OnCloseRewardClicked() {
  if (!_isOpen) return;
  // After a claim the ad may still report; unsubscribing keeps it from finishing the page a second
  // time.
  Unsubscribe();
  Finish();
}

void RewardPage::Unsubscribe() {
  // Also runs when nothing was subscribed, as on a decline without a claim.
  AdvertisementController* ads = _adsRef.Get();
  if (ads == nullptr) return;
  ads->OnRewardedAdClosed.Remove(this, &RewardPage::OnAdClosed);
  ads->OnRewardedAdRewarded.Remove(this, &RewardPage::OnAdRewarded);
}

void RewardPage::Finish() {
  SetEnvironment(false);
  _isOpen = false;
  // Moved out first: the continuation may open the page again.
  std::function<void()> onComplete = std::exchange(_onComplete, {});
  if (onComplete) onComplete();
}

void RewardPage::SetEnvironment(bool on) {
  if (PageGroup != nullptr) {
    PageGroup->SetAlpha(on ? 1.0f : 0.0f);
    PageGroup->SetInteractable(on);
    PageGroup->SetBlocksRaycasts(on);
  }
  if (!on) {
    _backgroundSpriteTween.Kill();
    _carContainerTween.Kill();
    _rewardButtonTween.Kill();
    _noThanksButtonTween.Kill();
  }
  if (PageCanvas != nullptr) PageCanvas->SetEnabled(on);
  if (GameplayController != nullptr && GameplayController->GameplayContainer != nullptr) {
    GameplayController->GameplayContainer->SetActive(!on);
  }
  if (RewardScene != nullptr) RewardScene->SetActive(on);
  if (EndPageObject != nullptr) EndPageObject->SetActive(!on);
}

}  // namespace orvane
