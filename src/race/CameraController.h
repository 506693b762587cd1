#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class Camera;
class GameObject;
class Transform;
}  // namespace platform

class Car;
class CameraRig;

// The race camera. Direct mode keeps the car 24 % from the left and 42 % from the bottom of the
// view and pulls back as the car gets faster; camera-rig mode (development) hands the camera to
// a follow rig whose shot widens with the car's speed.
class CameraController : public platform::Component {
 public:
  static constexpr float DefaultFieldOfView = 60.0f;
  static constexpr float FollowSmoothTime = 0.1f;
  static constexpr float ZoomSmoothTime = 1.5f;
  static constexpr float RigZoomSmoothTime = 1.0f;
  // Camera z for a standing car; every unit of speed moves it one unit further back.
  static constexpr float BaseDepth = -4.5f;
  // Rig shot width for a standing car; every unit of speed widens it by one.
  static constexpr float BaseRigWidth = 7.0f;
  static inline const platform::Vector2 CarViewportPoint{0.24f, 0.42f};
  static inline const platform::Vector3 MenuPosition{-4.88f, 3.38f, -6.22f};
  static inline const platform::Vector3 GameplayEuler{20.2f, 28.2f, 0.0f};

  // The camera whose field of view ResetFieldOfView resets (the one on this object when unset).
  platform::Camera* MainCamera = nullptr;
  // Sounds are heard from here; it rides with the car.
  platform::Transform* AudioListener = nullptr;
  bool IsGameplayDevelopment = false;
  // The rig's virtual camera object and the rig on it; used only in camera-rig mode.
  platform::GameObject* GameplayCamera = nullptr;
  CameraRig* Rig = nullptr;

  // Smoothing state of the position and of the depth (direct mode) or shot width (rig mode).
  platform::Vector3 velocity{0.0f, 0.0f, 0.0f};
  float zoomVelocity = 0.0f;

  void Awake() override;
  void Update() override;

  void SetTarget(Car* car);
  void FollowCar(bool shouldFollow);
  // The menu view.
  void ResetPosition();
  void ResetFieldOfView();

  Car* Target() const { return _car.Get(); }
  bool IsFollowing() const { return _follow; }

 private:
  void FollowDirect(const Car& car, float dt);
  void FollowRig(const Car& car, float dt);

  platform::Camera* _camera = nullptr;
  bool _follow = false;
  platform::ObjectRef<Car> _car;
  platform::Quaternion _gameplayRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace orvane
