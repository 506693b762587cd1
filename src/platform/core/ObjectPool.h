#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"

namespace orvane::platform {

class GameObject;
class Runtime;
struct Template;

// Reuses objects built from a template: Despawn deactivates an object and keeps it for the next
// Spawn of the same template, so labels and flying coins cost nothing during a race.
class ObjectPool {
 public:
  explicit ObjectPool(Runtime& runtime) : _runtime(runtime) {}

  GameObject* Spawn(const Template& recipe, GameObject* parent = nullptr);
  GameObject* Spawn(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                    GameObject* parent = nullptr);
  // Returns the object to its pool; an object the pool did not make is destroyed instead.
  void Despawn(GameObject* object);
  void WarmUp(const Template& recipe, int count);
  int AvailableCount(const std::string& templateName);

 private:
  GameObject* Take(const Template& recipe, GameObject* parent);
  void Prune(std::vector<ObjectRef<GameObject>>& list);

  Runtime& _runtime;
  std::map<std::string, std::vector<ObjectRef<GameObject>>> _free;
  std::map<std::uint64_t, std::string> _origin;  // instance id -> template name
};

}  // namespace orvane::platform
