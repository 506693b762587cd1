#pragma once

#include <memory>

#include "platform/core/ObjectRef.h"

namespace orvane::platform {

class Component;
class GameObject;
class Transform;

// What a tween animates: an identity for kill-by-target plus the life token of the object
// that owns it, so the tween can notice that its target is gone.
struct TweenTarget {
  const void* key = nullptr;
  std::weak_ptr<LifeToken> life;

  static TweenTarget Of(const Component& component);
  static TweenTarget Of(const Transform& transform);
  static TweenTarget Of(const GameObject& object);

  bool IsSet() const { return key != nullptr; }
  // Set and its owner not destroyed.
  bool IsAlive() const;
  // Same identity and the same (still living) owner; a new object at a reused address never
  // matches an old target.
  bool Matches(const TweenTarget& other) const;
};

}  // namespace orvane::platform
