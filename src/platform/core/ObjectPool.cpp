/*
 * Reuses game objects, grouped by template name. Take hands out a free object or instantiates one,
 * and _origin remembers which template each came from so that Despawn can find its list. Spawn
 * activates what Take returns.
 */
#include "platform/core/ObjectPool.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

namespace orvane::platform {

// A pooled object can be destroyed while it waits, so dead references are removed before a list is
// used or counted.
void ObjectPool::Prune(std::vector<ObjectRef<GameObject>>& list) {
  std::erase_if(list, [](const ObjectRef<GameObject>& r) { return !r.IsAlive(); });
}

GameObject* ObjectPool::Take(const Template& recipe, GameObject* parent) {
  auto& list = _free[recipe.name];
  Prune(list);
  if (!list.empty()) {
    GameObject* object = list.back().Get();
    list.pop_back();
    if (parent != object->parent()) object->SetParent(parent, false);
    return object;
  }
  GameObject* object = _runtime.Instantiate(recipe, parent);
  _origin[object->instanceId()] = recipe.name;
  return object;
}

GameObject* ObjectPool::Spawn(const Template& recipe, GameObject* parent) {
  GameObject* object = Take(recipe, parent);
  object->SetActive(true);
  return object;
}

GameObject* ObjectPool::Spawn(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                              GameObject* parent) {
  GameObject* object = Take(recipe, parent);
  // The pose is set before activation, so the object becomes active in its new place.
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  object->SetActive(true);
  return object;
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  auto it = _origin.find(object->instanceId());
  // Objects this pool did not create have no list to return to.
  if (it == _origin.end()) {
    _runtime.Destroy(object);
    return;
  }
  auto& list = _free[it->second];
  // A second Despawn is ignored; a duplicate entry would hand one object to two callers.
  if (std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == object; })) return;
  object->SetActive(false);
  list.push_back(object->Ref());
}

// Adds count new objects on top of those already free.
void ObjectPool::WarmUp(const Template& recipe, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* object = _runtime.Instantiate(recipe);
    _origin[object->instanceId()] = recipe.name;
    object->SetActive(false);
    _free[recipe.name].push_back(object->Ref());
  }
}

int ObjectPool::AvailableCount(const std::string& templateName) {
  auto& list = _free[templateName];
  Prune(list);
  return static_cast<int>(list.size());
}

}  // namespace orvane::platform
