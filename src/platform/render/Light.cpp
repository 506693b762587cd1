/*
 * Filters a runtime's lights afresh on each call, dropping disabled or inactive ones, and takes a
 * light's direction from its object's transform.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

std::vector<Light*> Light::ActiveLights(Runtime& runtime) {
  std::vector<Light*> out;
  for (Light* light : runtime.FindObjectsOfType<Light>()) {
    if (light->isActiveAndEnabled()) out.push_back(light);
  }
  return out;
}

Vector3 Light::direction() const { return transform().forward(); }

}  // namespace orvane::platform
