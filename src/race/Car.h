#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "race/CarStats.h"

namespace orvane {

namespace platform {
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class Collider2D;
struct Collision2D;
}  // namespace platform

class AudioSource;
class CarStuckDetector;
class ConfigController;
class GamePlaySceneController;
class GarageController;
class UserController;

// The player's vehicle: one 2D body driven by a force while it touches the ground and spun by a
// torque once it has been airborne for a few steps. It counts air rotations, explodes on
// obstacles, stops at the finish and goes back to its start pose on a respawn. All rules run in
// the physics step; contacts and zones arrive between steps.
class Car : public platform::Component {
 public:
  // Physics steps after the last ground contact before the air spin applies.
  static constexpr float RotateWaitFrame = 5.0f;
  static constexpr float AcceleratorForce = 10.0f;
  static constexpr float GroundGravityScale = 0.5f;
  static constexpr float AirGravityScale = 0.8f;
  static constexpr float RespawnDrag = 0.1f;
  // Accumulated turning beyond this counts one rotation.
  static constexpr float RotationDegrees = 350.0f;
  static constexpr float BoostFramesPerStorage = 50.0f;
  static constexpr int BoostFramesPerRotation = 25;

  // ---- settings from the car template ----
  int CarId = 1;
  std::string CarName;
  std::string StoreSprite;
  float Torque = 3.0f;
  platform::GameObject* BodyRenderer = nullptr;  // hidden while exploded
  platform::ParticleSystem* ExplodeParticle = nullptr;
  platform::ParticleSystem* ExhaustParticle = nullptr;
  platform::ParticleSystem* ConfettiParticle = nullptr;
  class CarStuckDetector* CarStuckDetector = nullptr;
  AudioSource* AccelerateAudioSource = nullptr;  // engine sound
  std::string SpeedUpAudioClip;
  std::string ExplodeAudioClip;
  platform::Template RotateCountTextTemplate;  // the rotation bonus label

  // ---- notifications ----
  platform::Event<> OnCarExploded;
  platform::Event<> OnLevelFinished;
  platform::Event<> OnCarDestroyed;
  platform::Event<> OnCarRotated;      // the player's car completed an air rotation
  platform::Event<> OnCarAccelerated;  // entered an accelerator zone while in none

  // Air rotation since the last reset (degrees) and the rotation at the previous airborne step.
  float deltaRotate = 0.0f;
  platform::Quaternion lastRotation{1, 0, 0, 0};

  // ---- operations ----
  // Marks the player's car and starts its stuck detector. The argument is not used.
  void SetAsMyCar(GamePlaySceneController* controller = nullptr);
  void SetStartPosition(const platform::Vector2& startPos);
  // Kinematic (true) or dynamic (false); the velocity is kept.
  void FreezeCar(bool freeze);
  // The next physics step only consumes the start; driving begins with the one after.
  void StartCar();
  void InputDown();
  void InputUp();
  void Respawn();
  // Like Respawn, but keeps the contact count, the finished flag and the exhaust.
  void RespawnForDev();
  void ExplodeCar();
  // The finish: input blocked, the body rolls on.
  void StopCar();

  platform::Rigidbody2D* GetRigidbody() const { return _body; }
  int BoostFrame() const { return _boostFrame; }
  void SetBoostFrame(int frames) { _boostFrame = frames; }
  int FixedFrameCount() const { return _fixedFrameCount; }
  // Physics steps since the last Respawn: how long the car has had to settle before a start.
  int StepsSinceRespawn() const { return _stepsSinceRespawn; }
  void SetFixedFrameCount(int count) { _fixedFrameCount = count; }

  // Replaces the performance values the car drives with (the garage's stats are applied before
  // the first frame; tools without a service hub call this).
  void SetStats(const CarStats& stats);
  const CarStats& Stats() const { return _stats; }

  // Read-only state for the race flow, the camera, tools and tests.
  bool IsMyCar() const { return _isMyCar; }
  bool IsPressing() const { return _pressing; }
  bool IsAccelerating() const { return _isAccelerating; }
  bool IsInputBlocked() const { return _inputBlocked; }
  bool IsFinished() const { return _isFinished; }
  bool IsExploded() const { return _isExploded; }
  int TouchGroundCount() const { return _touchGroundCount; }
  int TouchAcceleratorCount() const { return _touchAcceleratorCount; }
  int RotateCount() const { return _rotateCount; }
  float LastGroundFrame() const { return _lastGroundFrame; }
  platform::Vector2 StartPosition() const { return _startPosition; }
  platform::Quaternion StartRotation() const { return _startRotation; }
  const platform::Tween& AudioAccelerateTween() const { return _audioAccelerateTween; }
  const platform::Tween& AudioPitchTween() const { return _audioPitchTween; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;
  void OnCollisionExit2D(const platform::Collision2D& collision) override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;
  void OnTriggerExit2D(platform::Collider2D& other) override;

 private:
  void HandleInput(int touchGroundCount);
  void AddForce(int touchGroundCount);
  void HandleGround(int touchGroundCount);
  void HandleAir();
  void StartEngineSound();
  void StopEngineSound();
  void PlayExhaust();
  void StopExhaust();
  void ResetPose();
  void SpawnRotationLabel();
  platform::Routine ReactivateExhaust();

  ConfigController* _configController = nullptr;
  UserController* _userController = nullptr;
  GarageController* _garageController = nullptr;
  platform::Rigidbody2D* _body = nullptr;

  CarStats _stats;
  float _audioInTime = 5.0f;
  float _audioOutTime = 1.5f;

  bool _pressing = false;
  bool _isAccelerating = false;
  bool _isMyCar = false;
  int _touchGroundCount = 0;
  int _touchAcceleratorCount = 0;
  float _lastGroundFrame = 0.0f;
  bool _inputBlocked = true;
  bool _isFinished = false;
  bool _isExploded = false;
  bool _startTrigger = false;
  platform::Vector2 _startPosition{0, 0};
  platform::Quaternion _startRotation{1, 0, 0, 0};
  platform::Tween _audioAccelerateTween;
  platform::Tween _audioPitchTween;
  int _rotateCount = 0;
  int _boostFrame = 0;
  int _fixedFrameCount = 0;
  int _stepsSinceRespawn = 0;
};

}  // namespace orvane
