/*
 * Moves the race camera once per frame while following is on and the target car still exists.
 * Update takes one of two paths by IsGameplayDevelopment: the direct path moves this object
 * itself, while the rig path only feeds a shot width to the rig, which places the camera. Both
 * paths smooth through zoomVelocity. Awake has to run first, since it finds the camera and
 * prepares the gameplay rotation.
 */
#include "race/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "race/CameraRig.h"
#include "race/Car.h"

namespace orvane {

using namespace platform;

namespace {

float SpeedOf(const Car& car) {
  const Rigidbody2D* body = car.GetRigidbody();
  return body != nullptr ? glm::length(body->velocity()) : 0.0f;
}

}  // namespace

void CameraController::Awake() {
  _camera = GetComponent<Camera>();
  if (MainCamera == nullptr) MainCamera = _camera;
  _gameplayRotation = Rotation::Euler(GameplayEuler);
  if (Rig != nullptr && Rig->OutputCamera == nullptr) Rig->OutputCamera = _camera;
  if (IsGameplayDevelopment) {
    if (GameplayCamera != nullptr) GameplayCamera->SetActive(true);
    if (Rig != nullptr) Rig->SetEnabled(true);
  } else {
    // The rig stays off in direct mode; its own tick would otherwise overwrite the pose set here
    // when both drive the same camera.
    if (GameplayCamera != nullptr) GameplayCamera->SetActive(false);
    if (Rig != nullptr) Rig->SetEnabled(false);
  }
}

void CameraController::SetTarget(Car* car) { _car = car ? car->RefAs<Car>() : ObjectRef<Car>(); }

void CameraController::FollowCar(bool shouldFollow) {
  _follow = shouldFollow;
  if (!IsGameplayDevelopment) return;
  Car* car = _car.Get();
  if (shouldFollow && car != nullptr) {
    if (GameplayCamera != nullptr) GameplayCamera->SetActive(true);
    if (Rig != nullptr) {
      // The rig gets its targets here and not in SetTarget, so a car changed during a follow
      // reaches the rig at the next FollowCar(true).
      Rig->SetFollow(&car->gameObject());
      Rig->SetLookAt(&car->gameObject());
    }
  } else if (!shouldFollow) {
    if (GameplayCamera != nullptr) GameplayCamera->SetActive(false);
  }
}

void CameraController::ResetPosition() { transform().SetPosition(MenuPosition); }

void CameraController::ResetFieldOfView() {
  if (MainCamera != nullptr) MainCamera->SetFieldOfView(DefaultFieldOfView);
}

void CameraController::Update() {
  if (!_follow) return;
  Car* car = _car.Get();
  if (car == nullptr) return;
  const float dt = runtime().time().deltaTime();
  if (IsGameplayDevelopment) {
    FollowRig(*car, dt);
  } else {
    FollowDirect(*car, dt);
  }
}

void CameraController::FollowDirect(const Car& car, float dt) {
  if (_camera == nullptr) return;
  Transform& self = transform();
  const Vector3 p = car.transform().position();
  const float depth = _camera->WorldToViewportPoint(p).z;
  const Vector3 a = _camera->ViewportToWorldPoint(Vector3(CarViewportPoint.x, CarViewportPoint.y, depth));
  const Vector3 current = self.position();
  // The point a lies at the car's depth, where the car should appear, so shifting the camera by p
  // - a brings the car there. With p.x = 10 and a.x = 8 the camera moves 2 along x.
  const Vector3 desired = current + (p - a);

  // Depth has its own, slower smoothing and replaces the z of the follow motion below. At speed 10
  // the goal is -4.5 - 10 = -14.5.
  const float z = Mathf::SmoothDamp(current.z, BaseDepth - SpeedOf(car), zoomVelocity, ZoomSmoothTime, dt);
  Vector3 position = Mathf::SmoothDamp(current, desired, velocity, FollowSmoothTime, dt);
  position.z = z;
  self.SetPosition(position);

  if (AudioListener != nullptr) AudioListener->SetPosition(p);
  self.SetRotation(_gameplayRotation);
}

void CameraController::FollowRig(const Car& car, float dt) {
  if (Rig == nullptr) return;
  Rig->FollowZoomWidth =
      Mathf::SmoothDamp(Rig->FollowZoomWidth, SpeedOf(car) + BaseRigWidth, zoomVelocity, RigZoomSmoothTime, dt);
}

}  // namespace orvane
