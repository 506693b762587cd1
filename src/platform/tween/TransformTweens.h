#pragma once

#include "platform/core/MathTypes.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Tween.h"

namespace orvane::platform {

class Transform;

// Tweens of a transform, each targeting it (kill them with KillTweensOf(transform) or
// TransformTweens::Kill) and killed silently once its object is destroyed. They run on the
// transform's runtime's TweenManager.
class TransformTweens {
 public:
  TransformTweens() = delete;

  static Tween Move(Transform& transform, const Vector3& end, float duration);
  static Tween MoveX(Transform& transform, float end, float duration);
  static Tween MoveY(Transform& transform, float end, float duration);
  static Tween MoveZ(Transform& transform, float end, float duration);
  static Tween LocalMove(Transform& transform, const Vector3& end, float duration);
  static Tween LocalMoveX(Transform& transform, float end, float duration);
  static Tween LocalMoveY(Transform& transform, float end, float duration);
  static Tween LocalMoveZ(Transform& transform, float end, float duration);

  // Local scale.
  static Tween Scale(Transform& transform, const Vector3& end, float duration);
  static Tween Scale(Transform& transform, float uniformEnd, float duration);
  static Tween ScaleX(Transform& transform, float end, float duration);
  static Tween ScaleY(Transform& transform, float end, float duration);
  static Tween ScaleZ(Transform& transform, float end, float duration);

  // Euler targets in degrees; see RotateMode (FastBeyond360 or SetRelative() for full turns).
  static Tween Rotate(Transform& transform, const Vector3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration,
                           RotateMode mode = RotateMode::Fast);

  // Shakes the local scale and ends exactly on the scale it had at start-up. Consumes 2n - 2
  // draws of the runtime's random generator at once; an empty handle for duration <= 0.
  static Tween ShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // Kills the tweens targeting this transform; returns how many.
  static int Kill(Transform& transform, bool complete = false);
};

}  // namespace orvane::platform
