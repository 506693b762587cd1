#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class AnalyticsController;
class AudioController;
class CameraController;
class Car;
class ConfigController;
class EndGamePage;
class GamePlaySceneController;
class GameplayUI;
class GarageController;
class InputController;
class Level;
class LevelController;
class MenuUI;
class NetworkController;
class PopupController;
class UserController;
class VibrationController;

// Drives the race scene: builds the player's car, loads the player's level, starts the race on
// tap-to-play, counts pickups and rotations, reports the start and end of each level and hands
// the result to the end page; when the player leaves it, loads the next (or the same) level and
// shows the menu again.
class GameplayController : public platform::Component {
 public:
  // Reported with every level message.
  static constexpr int AppVersion = 4;
  static constexpr float EndPageDelaySeconds = 1.0f;
  // Levels tried in a row when one cannot be loaded.
  static constexpr int LevelLoadAttempts = 3;

  // ---- scene references ----
  class EndGamePage* EndGamePage = nullptr;
  class GameplayUI* GameplayUI = nullptr;
  class MenuUI* MenuUI = nullptr;
  class GamePlaySceneController* GamePlaySceneController = nullptr;
  platform::Transform* CarStartPosition = nullptr;
  class CameraController* CameraController = nullptr;
  class InputController* InputController = nullptr;
  class LevelController* LevelController = nullptr;
  platform::GameObject* GameplayContainer = nullptr;

  void Start() override;
  void OnDestroy() override;

  // Bound to the tap-to-play control.
  void OnTapToPlayClicked();

  // The level of the current race.
  Level* CurrentLevel() const { return _currentLevel.Get(); }
  Car* PlayerCar() const { return _car.Get(); }

  // Race state, for the display, tools and tests.
  bool IsLevelStarted() const { return _isLevelStarted; }
  bool IsTapToPlayClicked() const { return _isTapToPlayClicked; }
  bool IsLevelPassed() const { return _isLevelPassed; }
  bool IsWinLastLevel() const { return _isWinLastLevel; }
  bool IsChangingCar() const { return _isChangingCar; }
  int TotalGoldPicked() const { return _totalGoldPicked; }
  int CarRotateCount() const { return _carRotateCount; }
  int TotalKeysPicked() const { return _totalKeysPicked; }
  float StartTime() const { return _startTime; }

 private:
  bool IsDevelopment() const;
  void BuildCar();
  void LoadLevel();
  void OnLevelLoadFailed(int number);
  void StartLevel();
  void EndLevel(bool isWin);
  void AttachRaceEndHandlers(Car& car);
  void DetachRaceEndHandlers(Car& car);
  platform::Routine EndSequence();
  void ShowEndPage();
  void OnEndPageLeft();

  void OnTouch(bool isTouching);
  void OnSelectedCarUpdated();
  void OnGoldPicked();
  void OnKeyPicked();
  void OnCarDestroyed();
  void OnCarRotated();
  void OnCarAccelerated();
  void OnLevelFinished();
  void OnLevelFailed();

  ConfigController* _configController = nullptr;
  UserController* _userController = nullptr;
  AudioController* _audioController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  GarageController* _garageController = nullptr;
  PopupController* _popupController = nullptr;
  VibrationController* _vibrationController = nullptr;
  NetworkController* _networkController = nullptr;
  // The player record outlives this scene; unsubscribe only while it is still there.
  platform::ObjectRef<UserController> _userRef;

  platform::ObjectRef<Level> _currentLevel;
  platform::ObjectRef<Car> _car;
  float _startTime = 0.0f;
  bool _isLevelStarted = false;
  bool _isTapToPlayClicked = false;
  bool _isLevelPassed = false;
  bool _isWinLastLevel = true;
  bool _isChangingCar = false;
  bool _raceHandlersWereAttached = false;
  int _totalGoldPicked = 0;
  int _carRotateCount = 0;
  int _totalKeysPicked = 0;
};

}  // namespace orvane
