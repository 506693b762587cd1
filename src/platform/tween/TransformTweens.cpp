/*
 * Builds tweens that drive a transform's position, rotation or scale. Each method hands a getter
 * and a setter for one property to the TweenManager, then names the transform as the target.
 * Single-coordinate tweens share one template that rewrites the whole vector with one component
 * changed. The lambdas hold a raw Transform pointer, so the SetTarget call matters: here it is
 * what ties the tween to the object's lifetime.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace orvane::platform {

namespace {

// Looked up through the transform at each call, so a tween runs on the manager of the runtime that
// its own object belongs to.
TweenManager& TweensOf(Transform& transform) { return transform.gameObject().runtime().Get<TweenManager>(); }

// One coordinate of a vector property, leaving the others as they are at each write.
template <class Get, class Set>
Tween Axis(Transform& t, int axis, float end, float duration, Get get, Set set) {
  Transform* p = &t;
  return TweensOf(t)
      .To([p, axis, get] { return (p->*get)()[axis]; },
          [p, axis, get, set](float v) {
            // Re-read at each write, so tweens on different axes can run together. With the
            // position at (1, 2, 3), axis 1 and v = 5 write (1, 5, 3), and an x changed meanwhile
            // by another tween is kept.
            Vector3 value = (p->*get)();
            value[axis] = v;
            (p->*set)(value);
          },
          end, duration)
      .SetTarget(t);
}

}  // namespace

Tween TransformTweens::Move(Transform& t, const Vector3& end, float duration) {
  Transform* p = &t;
  return TweensOf(t)
      .To([p] { return p->position(); }, [p](const Vector3& v) { p->SetPosition(v); }, end, duration)
      .SetTarget(t);
}

Tween TransformTweens::MoveX(Transform& t, float end, float duration) {
  return Axis(t, 0, end, duration, &Transform::position, &Transform::SetPosition);
}

Tween TransformTweens::MoveY(Transform& t, float end, float duration) {
  return Axis(t, 1, end, duration, &Transform::position, &Transform::SetPosition);
}

Tween TransformTweens::MoveZ(Transform& t, float end, float duration) {
  return Axis(t, 2, end, duration, &Transform::position, &Transform::SetPosition);
}

Tween TransformTweens::LocalMove(Transform& t, const Vector3& end, float duration) {
  Transform* p = &t;
  return TweensOf(t)
      .To([p] { return p->localPosition(); }, [p](const Vector3& v) { p->SetLocalPosition(v); }, end, duration)
      .SetTarget(t);
}

// Getter and setter must be of the same space: the two coordinates that aren't animated are read
// and written back too, so mixing local and world would move them.
Tween TransformTweens::LocalMoveX(Transform& t, float end, float duration) {
  return Axis(t, 0, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween TransformTweens::LocalMoveY(Transform& t, float end, float duration) {
  return Axis(t, 1, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween TransformTweens::LocalMoveZ(Transform& t, float end, float duration) {
  return Axis(t, 2, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween TransformTweens::Scale(Transform& t, const Vector3& end, float duration) {
  Transform* p = &t;
  return TweensOf(t)
      .To([p] { return p->localScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); }, end, duration)
      .SetTarget(t);
}

Tween TransformTweens::Scale(Transform& t, float uniformEnd, float duration) {
  // One vector tween drives all three coordinates, so the caller gets a single handle to ease,
  // pause or kill.
  return Scale(t, Vector3(uniformEnd), duration);
}

Tween TransformTweens::ScaleX(Transform& t, float end, float duration) {
  return Axis(t, 0, end, duration, &Transform::localScale, &Transform::SetLocalScale);
}

Tween TransformTweens::ScaleY(Transform& t, float end, float duration) {
  return Axis(t, 1, end, duration, &Transform::localScale, &Transform::SetLocalScale);
}

Tween TransformTweens::ScaleZ(Transform& t, float end, float duration) {
  return Axis(t, 2, end, duration, &Transform::localScale, &Transform::SetLocalScale);
}

// The property is read and written as a quaternion, but the end stays in Euler degrees, because a
// quaternion can't tell a turn of 360 degrees from no turn and the mode needs that difference.
Tween TransformTweens::Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
  Transform* p = &t;
  return TweensOf(t)
      .ToRotation([p] { return p->rotation(); }, [p](const Quaternion& q) { p->SetRotation(q); }, endEuler,
                  duration, mode)
      .SetTarget(t);
}

Tween TransformTweens::LocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
  Transform* p = &t;
  return TweensOf(t)
      .ToRotation([p] { return p->localRotation(); }, [p](const Quaternion& q) { p->SetLocalRotation(q); },
                  endEuler, duration, mode)
      .SetTarget(t);
}

Tween TransformTweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
  Transform* p = &t;
  // Shake can give back an empty handle; SetTarget ignores it, so the chain needs no check.
  return TweensOf(t)
      .Shake([p] { return p->localScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); }, duration, strength,
             vibrato, randomness, fadeOut)
      .SetTarget(t);
}

int TransformTweens::Kill(Transform& t, bool complete) { return TweensOf(t).KillTweensOf(t, complete); }

}  // namespace orvane::platform
