/*
 * Drives a real camera from a smoothed virtual one. Enabling the rig registers it as a frame
 * system, and its late tick then calls Drive, which moves the rig towards the follow target, turns
 * it to the look-at target and copies pose and field of view to OutputCamera. SnapToTarget takes
 * the same path without smoothing and without checking that the rig is enabled.
 */
#include "race/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"

namespace orvane {

using namespace platform;

namespace {

// Rotation whose local +Z points along `forward` with +Y as close to world up as it can be.
Quaternion LookRotation(const Vector3& forward) {
  const Vector3 f = glm::normalize(forward);
  Vector3 up(0.0f, 1.0f, 0.0f);
  // Nearly parallel vectors have a cross product close to zero, which cannot be normalized, so a
  // straight up or down view uses world Z as its up hint.
  if (std::fabs(glm::dot(f, up)) > 0.9999f) up = Vector3(0.0f, 0.0f, 1.0f);
  const Vector3 right = glm::normalize(glm::cross(up, f));
  const Vector3 trueUp = glm::cross(f, right);
  return glm::quat_cast(glm::mat3(right, trueUp, f));
}

}  // namespace

void CameraRig::SetFollow(GameObject* target) { _follow = target ? target->Ref() : ObjectRef<GameObject>(); }

void CameraRig::SetLookAt(GameObject* target) { _lookAt = target ? target->Ref() : ObjectRef<GameObject>(); }

void CameraRig::OnEnable() {
  if (!_registered) {
    runtime().AddSystem(this);
    _registered = true;
  }
}

void CameraRig::OnDisable() {
  if (_registered) {
    runtime().RemoveSystem(this);
    _registered = false;
  }
  // Dropped so that a rig enabled again starts from rest and not with the speed of its last run.
  _velocity = Vector3(0.0f);
}

// The _registered flag makes this harmless after an earlier OnDisable, and the runtime keeps no
// pointer to a destroyed rig.
void CameraRig::OnDestroy() { OnDisable(); }

void CameraRig::LateTick() {
  if (!isActiveAndEnabled()) return;
  Drive(false);
}

void CameraRig::SnapToTarget() { Drive(true); }

float CameraRig::FieldOfViewForWidth(float width, float distance, float aspect) const {
  // Written as negated comparisons so that NaN also ends in the widest view.
  if (!(distance > 0.0f) || !(aspect > 0.0f) || !(width > 0.0f)) return MaxFieldOfView;
  // Width becomes height through the aspect. Width 10, aspect 2 and distance 10 give a half height
  // of 2.5 and a field of view of about 28 degrees.
  const float halfHeight = width * 0.5f / aspect;
  const float fov = 2.0f * std::atan(halfHeight / distance) * Mathf::RAD2DEG;
  return std::clamp(fov, MinFieldOfView, MaxFieldOfView);
}

void CameraRig::Drive(bool snap) {
  GameObject* follow = _follow.Get();
  if (follow == nullptr) return;
  Transform& self = transform();
  const Vector3 goal = follow->transform().position() + FollowOffset;
  const float dt = runtime().time().deltaTime();
  Vector3 position = goal;
  if (!snap && FollowDamping > 0.0f) {
    position = Mathf::SmoothDamp(self.position(), goal, _velocity, FollowDamping, dt);
  } else {
    _velocity = Vector3(0.0f);
  }
  self.SetPosition(position);

  GameObject* lookAt = _lookAt.Get();
  const Vector3 aim = (lookAt ? lookAt->transform().position() : follow->transform().position()) - position;
  // With the rig practically on top of its aim there is no direction to look in, so the last
  // rotation is kept.
  if (glm::dot(aim, aim) > 1e-8f) self.SetRotation(LookRotation(aim));

  if (OutputCamera == nullptr) return;
  Transform& cameraTransform = OutputCamera->transform();
  cameraTransform.SetPosition(self.position());
  cameraTransform.SetRotation(self.rotation());
  OutputCamera->SetFieldOfView(FieldOfViewForWidth(FollowZoomWidth, glm::length(aim), OutputCamera->aspect()));
}

}  // namespace orvane
