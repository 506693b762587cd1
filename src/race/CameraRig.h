#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Runtime.h"

namespace orvane {

namespace platform {
class Camera;
}

// A small virtual camera: it follows one target at a fixed offset, aims at a look-at target and
// sets the field of view so that the view is FollowZoomWidth world units wide at the look-at
// target's distance (a faster car gets a wider shot). While its object is active and the
// component enabled it drives OutputCamera, after the late updates, so it sees where the targets
// ended the frame. Deactivating the object leaves the camera where it was.
class CameraRig : public platform::Component, public platform::FrameSystem {
 public:
  // The real camera the rig writes (the rig's "brain" output).
  platform::Camera* OutputCamera = nullptr;
  // Camera position relative to the follow target.
  platform::Vector3 FollowOffset{-6.0f, 4.0f, -14.0f};
  // Smoothing time of the position, seconds; 0 snaps.
  float FollowDamping = 0.15f;
  // Width of the shot at the look-at target's distance, world units.
  float FollowZoomWidth = 10.0f;
  float MinFieldOfView = 3.0f;
  float MaxFieldOfView = 60.0f;

  void SetFollow(platform::GameObject* target);
  void SetLookAt(platform::GameObject* target);
  platform::GameObject* Follow() const { return _follow.Get(); }
  platform::GameObject* LookAt() const { return _lookAt.Get(); }

  // Puts the camera on its target at once (no smoothing), e.g. after a jump of the target.
  void SnapToTarget();

  // The vertical field of view that shows `width` world units across at `distance` on a view
  // of the given aspect (width / height), clamped to the rig's limits.
  float FieldOfViewForWidth(float width, float distance, float aspect) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateTick() override;

 private:
  void Drive(bool snap);

  platform::ObjectRef<platform::GameObject> _follow;
  platform::ObjectRef<platform::GameObject> _lookAt;
  platform::Vector3 _velocity{0.0f, 0.0f, 0.0f};
  bool _registered = false;
};

}  // namespace orvane
