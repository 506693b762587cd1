#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"

namespace orvane::platform {

class Runtime;
class Scene;

// A node of the scene: name, tag, active flag, a transform, children and components.
// Create objects through Runtime::CreateObject / Instantiate; destroy them with Runtime::Destroy.
class GameObject {
 public:
  GameObject(Runtime& runtime, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Runtime& runtime() const { return *_runtime; }
  Scene* scene() const;

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return _parent; }
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return _children.size(); }
  GameObject* GetChild(int index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  // Slash-separated path of child names below this object.
  GameObject* Find(std::string_view path) const;
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->_exactType = &Component::ExactTypeTag<T>;
    component->_typeNumber = Component::TypeNumberOf<T>();
    Attach(std::move(component), Component::PhasesOf<T>());
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (c->_destroyMarked) continue;
      if (auto* t = c->template As<T>()) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (auto* t = c->template As<T>(); t && !c->_destroyMarked) out.push_back(t);
    }
    return out;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : _children) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  ObjectRef<GameObject> Ref() { return ObjectRef<GameObject>(this, _token); }
  const std::shared_ptr<LifeToken>& lifeToken() const { return _token; }
  bool IsDestroyed() const { return !_token->alive; }
  bool IsDestroyMarked() const { return _destroyMarked; }
  std::uint64_t instanceId() const { return _instanceId; }
  // From now on every change of this object's own transform is counted in the runtime's
  // watchedTransformChanges(), so a cache built from it sees the change without polling.
  void WatchTransform() const { _transformWatched |= WatchedByPhysics; }
  // The same for the UI's layout: changes of this object's own transform are counted in the
  // runtime's layoutChanges().
  void WatchTransformForLayout() const { _transformWatched |= WatchedByLayout; }
  // Bumped whenever a component is added, marked for destruction or removed: what GetComponent
  // finds can only change with it, so a cached lookup stays good while it stands.
  std::uint64_t componentsVersion() const { return _componentsVersion; }
  // On a root: bumped whenever something in its tree came, went or was switched on or off (the
  // runtime's activityGeneration counts these for all trees), so a cache of one tree's make-up
  // need not be rebuilt for a change in another. NoteTreeChange bumps both.
  std::uint64_t treeGeneration() const { return _treeGeneration; }
  void NoteTreeChange();

 private:
  friend class Runtime;
  friend class Scene;
  friend class Transform;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : _components) {
      if (auto* t = c->template As<T>(); t && !c->_destroyMarked) out.push_back(t);
    }
    for (const auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component, unsigned phases);
  bool ParentChainActive() const;

  Runtime* _runtime;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  Transform _transform;
  bool _activeSelf = true;
  static constexpr std::uint8_t WatchedByPhysics = 1;
  static constexpr std::uint8_t WatchedByLayout = 2;
  mutable std::uint8_t _transformWatched = 0;
  bool _awakePending = false;  // created inside a construction scope, not yet awakened
  bool _destroyMarked = false;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots only
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  std::shared_ptr<LifeToken> _token = std::make_shared<LifeToken>();
  std::uint64_t _instanceId = 0;
  std::uint64_t _componentsVersion = 0;
  std::uint64_t _treeGeneration = 0;
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace orvane::platform
