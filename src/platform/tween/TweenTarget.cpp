/*
 * Identifies a target by its address together with the life token of its owner.
 */
#include "platform/tween/TweenTarget.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace orvane::platform {

TweenTarget TweenTarget::Of(const Component& component) {
  return {static_cast<const void*>(&component), component.lifeToken()};
}

// The key is the transform itself, but the life token comes from its game object.
TweenTarget TweenTarget::Of(const Transform& transform) {
  return {static_cast<const void*>(&transform), transform.gameObject().lifeToken()};
}

TweenTarget TweenTarget::Of(const GameObject& object) {
  return {static_cast<const void*>(&object), object.lifeToken()};
}

bool TweenTarget::IsAlive() const {
  if (!key) return false;
  auto token = life.lock();
  return token && token->alive;
}

bool TweenTarget::Matches(const TweenTarget& other) const {
  if (!key || key != other.key) return false;
  // Neither ordering before the other means one shared control block, a test that also works on
  // expired tokens.
  const bool sameOwner = !life.owner_before(other.life) && !other.life.owner_before(life);
  return sameOwner && IsAlive();
}

}  // namespace orvane::platform
