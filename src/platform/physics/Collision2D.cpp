/*
 * Forwards a collision's object, transform and tag queries to the other collider, so collider must
 * be set before they are called.
 */
#include "platform/physics/Collision2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace orvane::platform {

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }

Transform& Collision2D::transform() const { return collider->transform(); }

bool Collision2D::CompareTag(std::string_view tag) const { return collider->CompareTag(tag); }

}  // namespace orvane::platform
