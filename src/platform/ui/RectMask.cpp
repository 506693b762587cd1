/*
 * Supplies a mask's clip rectangle from the object's RectTransform, making sure on waking that one
 * exists.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {

void RectMask::Awake() { RectTransform::Of(gameObject()); }

Rect RectMask::clipRect() const { return RectTransform::Of(gameObject()).worldRect(); }

}  // namespace orvane::platform
