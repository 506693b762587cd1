/*
 * Runs the race cycle, from building the car to the page shown after the race. Start builds the
 * car, loads a level and subscribes to input, pickups and car changes. A tap then releases the
 * car, and StartLevel hooks its finish and explosion events, which both lead to EndLevel. From
 * there a coroutine waits, may ask for a rating and opens the end page; leaving that page loads a
 * level again and brings back the menu. The car is looked up through a reference at each use,
 * because a car change destroys it and builds another.
 */
#include "race/GameplayController.h"

#include <string>

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "boot/GamePlaySceneController.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "profile/ConfigController.h"
#include "profile/UserController.h"
#include "race/CameraController.h"
#include "race/Car.h"
#include "race/GameplayUI.h"
#include "race/Gold.h"
#include "race/InputController.h"
#include "race/Key.h"
#include "race/Level.h"
#include "race/LevelController.h"
#include "race/Mover.h"
#include "race/Rotater.h"
#include "services/AnalyticsController.h"
#include "services/AudioController.h"
#include "services/VibrationController.h"
#include "ui/menus/EndGamePage.h"
#include "ui/menus/MenuUI.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

bool GameplayController::IsDevelopment() const {
  return GamePlaySceneController != nullptr && GamePlaySceneController->IsGamePlayDevelopment;
}

void GameplayController::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _configController = hub->ConfigController;
    _userController = hub->UserController;
    _audioController = hub->AudioController;
    _analyticsController = hub->AnalyticsController;
    _garageController = hub->GarageController;
    _popupController = hub->PopupController;
    _vibrationController = hub->VibrationController;
    _networkController = hub->NetworkController;
  }
  // OnDestroy unsubscribes through this reference, which can be tested once the controller has
  // gone; the raw pointer cannot.
  if (_userController != nullptr) _userRef = _userController->RefAs<UserController>();

  // The car comes before the level, because LoadLevel ends by respawning it.
  BuildCar();
  LoadLevel();

  if (InputController != nullptr) InputController->OnTouch.Add(this, &GameplayController::OnTouch);
  if (_userController != nullptr) {
    _userController->OnSelectedCarUpdated.Add(this, &GameplayController::OnSelectedCarUpdated);
  }
  Gold::OnGoldPicked.Add(this, &GameplayController::OnGoldPicked);
  Key::OnKeyPicked.Add(this, &GameplayController::OnKeyPicked);

  // A development scene goes straight into the race; a normal one waits for OnTapToPlayClicked.
  if (IsDevelopment()) {
    StartLevel();
  } else if (_analyticsController != nullptr) {
    _analyticsController->SendAbTestEvents();
  }
}

void GameplayController::OnDestroy() {
  // The pickup events are static and outlive the scene.
  Gold::OnGoldPicked.RemoveAll(this);
  Key::OnKeyPicked.RemoveAll(this);
  if (UserController* users = _userRef.Get()) users->OnSelectedCarUpdated.RemoveAll(this);
  if (Car* car = _car.Get()) {
    car->OnCarDestroyed.RemoveAll(this);
    car->OnCarRotated.RemoveAll(this);
    car->OnCarAccelerated.RemoveAll(this);
    DetachRaceEndHandlers(*car);
  }
}

// ---- car ----------------------------------------------------------------------------------------

void GameplayController::BuildCar() {
  // The development scene names its own car. Otherwise the player's selection counts, or car 0
  // when there is no user controller.
  const int carId = IsDevelopment() ? GamePlaySceneController->DevelopmentCarId
                                    : (_userController != nullptr ? _userController->GetSelectedCarId() : 0);
  const CarTemplate* recipe = _garageController != nullptr ? _garageController->GetCarFromId(carId) : nullptr;
  if (recipe == nullptr) {
    runtime().log().Error("GameplayController: no car template for car " + std::to_string(carId));
    // Emptied so that later lookups find no car instead of the one being replaced.
    _car.Reset();
    return;
  }
  const Vector3 start = CarStartPosition != nullptr ? CarStartPosition->position() : Vector3(0.0f);
  GameObject* object = runtime().Instantiate(recipe->Recipe, start, IdentityRotation(), GameplayContainer);
  // The Car component may sit on a child of the template's root object.
  Car* car = object != nullptr ? object->GetComponentInChildren<Car>(true) : nullptr;
  if (car == nullptr) {
    runtime().log().Error("GameplayController: car template " + recipe->Recipe.name + " has no Car");
    _car.Reset();
    return;
  }
  _car = car->RefAs<Car>();
  car->OnCarDestroyed.Add(this, &GameplayController::OnCarDestroyed);
  car->OnCarRotated.Add(this, &GameplayController::OnCarRotated);
  car->OnCarAccelerated.Add(this, &GameplayController::OnCarAccelerated);

  car->SetStartPosition(Vector2(start.x, start.y));
  car->SetAsMyCar(GamePlaySceneController);
  // Held at the start until OnTapToPlayClicked lets it go.
  car->FreezeCar(true);

  if (InputController != nullptr) InputController->SetCar(car);
  if (CameraController != nullptr) {
    CameraController->SetTarget(car);
    CameraController->FollowCar(true);
  }
}

// Kept apart from the handlers BuildCar adds: these two belong to a running race. StartLevel
// attaches them and EndLevel removes them, so a car that explodes after crossing the finish cannot
// end the same race twice.
void GameplayController::AttachRaceEndHandlers(Car& car) {
  car.OnLevelFinished.Add(this, &GameplayController::OnLevelFinished);
  car.OnCarExploded.Add(this, &GameplayController::OnLevelFailed);
}

void GameplayController::DetachRaceEndHandlers(Car& car) {
  car.OnLevelFinished.Remove(this, &GameplayController::OnLevelFinished);
  car.OnCarExploded.Remove(this, &GameplayController::OnLevelFailed);
}

// A car change takes two steps. This one unhooks the old car and asks for its destruction;
// OnCarDestroyed then builds the replacement. The OnCarDestroyed handler is therefore the one left
// attached here: without it no new car would follow.
void GameplayController::OnSelectedCarUpdated() {
  _isChangingCar = true;
  Car* car = _car.Get();
  // A second selection while the old car is still going away needs no work: BuildCar reads the
  // selected id when it runs, so the latest choice wins.
  if (car == nullptr || car->gameObject().IsDestroyMarked()) {
    // Nothing to take apart (a change already under way replaces the car anyway).
    if (car == nullptr) {
      BuildCar();
      _isChangingCar = false;
    }
    return;
  }
  // Remembered so that the new car gets the race-end handlers only if the old one had them. After
  // a change in the menu they must stay off, as StartLevel will add them itself.
  _raceHandlersWereAttached = car->OnLevelFinished.Contains(this, &GameplayController::OnLevelFinished);
  DetachRaceEndHandlers(*car);
  car->OnCarRotated.Remove(this, &GameplayController::OnCarRotated);
  car->OnCarAccelerated.Remove(this, &GameplayController::OnCarAccelerated);
  if (CameraController != nullptr) {
    // The camera lets go before the car is destroyed, so it is not left with a target that no
    // longer exists.
    CameraController->SetTarget(nullptr);
    CameraController->FollowCar(false);
  }
  runtime().Destroy(&car->gameObject());
}

void GameplayController::OnCarDestroyed() {
  // Only a destruction begun by OnSelectedCarUpdated is answered with a new car.
  if (!_isChangingCar) return;
  BuildCar();
  Car* car = _car.Get();
  if (car != nullptr) {
    if (_raceHandlersWereAttached) AttachRaceEndHandlers(*car);
    if (CameraController != nullptr) CameraController->SetTarget(car);
    if (GameplayUI != nullptr) GameplayUI->SetTarget(car);
  }
  // Both flags are cleared even if BuildCar failed, so the next selection starts from a clean
  // state.
  _raceHandlersWereAttached = false;
  _isChangingCar = false;
}

// ---- level ----------------------------------------------------------------------------------------

void GameplayController::LoadLevel() {
  Level* level = nullptr;
  if (LevelController != nullptr) LevelController->DestroyPreviousLevel();
  if (IsDevelopment()) {
    level = runtime().FindObjectOfType<Level>();
  } else if (LevelController != nullptr) {
    // A level that cannot be loaded is skipped for the next one; a few tries, so a broken
    // install cannot spin here.
    for (int attempt = 0; attempt < LevelLoadAttempts && level == nullptr; ++attempt) {
      // Read afresh on each attempt, because OnLevelLoadFailed moves the player's record on. If
      // level 7 cannot be loaded, the first attempt asks for 7, the record becomes 8 and the
      // second attempt asks for 8. Without a user controller every attempt asks for level 1.
      const int number = _userController != nullptr ? _userController->GetLevel() : 1;
      // The win is passed on with the first attempt only, so it is reported once however many
      // levels are skipped.
      level = LevelController->LoadLevel(number, _isWinLastLevel && attempt == 0);
      if (level == nullptr) OnLevelLoadFailed(number);
    }
  }
  // Stays empty when every attempt failed; OnTapToPlayClicked checks for that before it starts a
  // race.
  _currentLevel = level != nullptr ? level->RefAs<Level>() : ObjectRef<Level>();
  if (Car* car = _car.Get()) car->Respawn();
}

void GameplayController::OnLevelLoadFailed(int number) {
  // LevelController needs no null test here, since LoadLevel calls this only in the branch where
  // it is set.
  const std::string why = LevelController->LastLoadError();
  runtime().log().Error("GameplayController: skipping level " + std::to_string(number) + ": " + why);
  if (_analyticsController != nullptr) _analyticsController->SendCrashReportLog("LevelLoadFailed: " + why);
  if (GameplayUI != nullptr) GameplayUI->ShowNotice("Level " + std::to_string(number) + " could not be loaded");
  if (_userController != nullptr) _userController->SetLevel(number + 1);
}

void GameplayController::OnTapToPlayClicked() {
  // Further taps are ignored until EndSequence clears the flag.
  if (_isTapToPlayClicked) return;
  // With no track loaded there is no race to start, and none to win.
  if (LevelController != nullptr && !IsDevelopment() && CurrentLevel() == nullptr) {
    runtime().log().Error("GameplayController: no level loaded; the race does not start");
    if (GameplayUI != nullptr) GameplayUI->ShowNotice("This level could not be loaded");
    return;
  }
  _isTapToPlayClicked = true;
  if (Car* car = _car.Get()) car->FreezeCar(false);
  StartLevel();
}

void GameplayController::StartLevel() {
  _totalGoldPicked = 0;
  _carRotateCount = 0;
  _isLevelStarted = true;
  // ShowEndPage measures the race time from here.
  _startTime = runtime().time().time();

  Car* car = _car.Get();
  if (car != nullptr) {
    AttachRaceEndHandlers(*car);
    car->StartCar();
  }

  if (!IsDevelopment()) {
    const int level = _userController != nullptr ? _userController->GetLevel() : 1;
    if (GameplayUI != nullptr) {
      GameplayUI->SetLevelText(level, level + 1);
      GameplayUI->SetTarget(car);
      GameplayUI->LevelStarting();
    }
    if (_networkController != nullptr) _networkController->LevelStartRequest(level, AppVersion);
  }

  // The track's moving parts stand still until the race begins. In development they start together
  // with the scene.
  if (Level* current = CurrentLevel()) {
    for (Rotater* rotater : current->RotaterList) {
      if (rotater != nullptr) rotater->StartRotate();
    }
    for (Mover* mover : current->MoverList) {
      if (mover != nullptr) mover->StartMove();
    }
  }
}

// ---- during a race -------------------------------------------------------------------------------

void GameplayController::OnTouch(bool isTouching) {
  // Touches made before the race must not drive the car. The flag stays set until the end page is
  // left, so a finger lifted after the finish still reaches InputUp.
  if (!_isLevelStarted) return;
  Car* car = _car.Get();
  if (car == nullptr) return;
  if (isTouching) {
    car->InputDown();
  } else {
    car->InputUp();
  }
}

void GameplayController::OnGoldPicked() {
  _totalGoldPicked += 1;
  if (_vibrationController != nullptr) _vibrationController->TriggerHaptic();
}

void GameplayController::OnKeyPicked() { _totalKeysPicked += 1; }

void GameplayController::OnCarRotated() {
  _carRotateCount += 1;
  if (_vibrationController != nullptr) _vibrationController->TriggerHaptic();
}

void GameplayController::OnCarAccelerated() {
  if (_vibrationController != nullptr) _vibrationController->TriggerHaptic();
}

// ---- race end ------------------------------------------------------------------------------------

void GameplayController::OnLevelFinished() { EndLevel(true); }

void GameplayController::OnLevelFailed() { EndLevel(false); }

void GameplayController::EndLevel(bool isWin) {
  Car* car = _car.Get();
  // Development has no race end: the car respawns with its race-end handlers still attached, so
  // the next finish or explosion comes back here.
  if (IsDevelopment()) {
    if (car != nullptr) car->RespawnForDev();
    return;
  }
  const int level = _userController != nullptr ? _userController->GetLevel() : 1;
  if (_networkController != nullptr) _networkController->LevelEndRequest(level, AppVersion, isWin);
  if (!isWin && _vibrationController != nullptr) _vibrationController->TriggerHaptic();

  // This outcome outlives the end page: the rating prompt and the next LoadLevel both read it.
  // _isLevelPassed serves the page alone and is cleared when the page is left.
  _isWinLastLevel = isWin;
  if (car != nullptr) DetachRaceEndHandlers(*car);
  _isLevelPassed = isWin;

  if (CameraController != nullptr) CameraController->FollowCar(false);
  StartRoutine(EndSequence());

  if (_analyticsController != nullptr) {
    Level* current = CurrentLevel();
    // Reports the loaded track's own id and version; the player's level number and version 1 stand
    // in when there is no track.
    _analyticsController->SendLevelEndEvent(current != nullptr ? current->Id : level,
                                            current != nullptr ? current->Version : 1, isWin);
  }
  if (GameplayUI != nullptr) GameplayUI->LevelFinished();
}

Routine GameplayController::EndSequence() {
  _isTapToPlayClicked = false;
  // The car and the track stay in view for this long before the music stops and a page covers
  // them.
  co_await WaitSeconds{EndPageDelaySeconds};
  if (_audioController != nullptr) _audioController->StopMusic();

  const int level = _userController != nullptr ? _userController->GetLevel() : 1;
  // The record still holds the level just played; the prompt rule is asked about the one before.
  const bool prompt =
      _configController != nullptr && _configController->ShouldShowRateUsPopup(level - 1, _isWinLastLevel);
  // Without a prompt the end page opens directly. With one, it opens from the popup's callback, so
  // the player sees the two one after the other.
  if (!prompt || _popupController == nullptr) {
    ShowEndPage();
    co_return;
  }
  // The callback may run after the scene has closed, so it holds a reference it can test instead
  // of a bare this.
  ObjectRef<GameplayController> self = RefAs<GameplayController>();
  _popupController->ShowRateUsPopup([self] {
    GameplayController* flow = self.Get();
    if (flow == nullptr) return;
    if (flow->_userController != nullptr) flow->_userController->IsRateUsRequestedCurrentSession = true;
    flow->ShowEndPage();
  });
}

void GameplayController::ShowEndPage() {
  const int level = _userController != nullptr ? _userController->GetLevel() : 1;
  // In hundredths of a second, cut off and not rounded: 12.349 s gives 1234. The clock is read
  // when the page opens.
  const int time = Mathf::TruncToInt((runtime().time().time() - _startTime) * 100.0f);
  Car* car = _car.Get();
  const int carId = car != nullptr ? car->CarId : 0;
  ObjectRef<GameplayController> self = RefAs<GameplayController>();
  auto onComplete = [self] {
    if (GameplayController* flow = self.Get()) flow->OnEndPageLeft();
  };
  // With no page to show, the flow still has to go on to the next level, so the completion runs at
  // once.
  if (EndGamePage == nullptr) {
    onComplete();
    return;
  }
  EndGamePage->ShowEndGamePage(_isLevelPassed, level, time, _totalGoldPicked, _carRotateCount, carId,
                               _totalKeysPicked, onComplete);
}

void GameplayController::OnEndPageLeft() {
  _isLevelPassed = false;
  _isLevelStarted = false;
  // Reads the outcome EndLevel stored, and respawns the car on the new track before the camera is
  // put back on it.
  LoadLevel();
  if (CameraController != nullptr) {
    CameraController->ResetPosition();
    CameraController->FollowCar(true);
  }
  // Comes after the respawn in LoadLevel and holds the car at the start until the next tap.
  if (Car* car = _car.Get()) car->FreezeCar(true);
  if (MenuUI != nullptr) MenuUI->EnableMenu();
}

}  // namespace orvane
