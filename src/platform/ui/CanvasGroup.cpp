#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace orvane::platform {

namespace {

// Walks the groups from the object up to the first one that ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (const auto& component : o->components()) {
      // The class is final, so comparing the exact type finds every group, without the cost of
      // a cast and a list per ancestor (this runs for every button every frame).
      const Component& c = *component;
      if (!c.IsExactly<CanvasGroup>() || c.IsDestroyMarked()) continue;
      const auto& group = static_cast<const CanvasGroup&>(c);
      if (!group.enabled()) continue;
      fn(group);
      stop = stop || group.ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool value = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { value = value && g.interactable(); });
  return value;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
  bool value = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { value = value && g.blocksRaycasts(); });
  return value;
}

}  // namespace orvane::platform
