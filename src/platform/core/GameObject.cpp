/*
 * Keeps the object tree: parents own their children, children point back up, and the scene is read
 * from the root. Turning an object on or off, moving it or adding a component changes this state
 * first, and then calls the runtime if the object's activity in the hierarchy requires it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace orvane::platform {

GameObject::GameObject(Runtime& runtime, std::string name)
    : _runtime(&runtime), _name(std::move(name)), _transform(*this) {}

// Components go first, while the object (its life token among it) still stands: their destructors
// may ask about it.
GameObject::~GameObject() { _components.clear(); }

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->_parent) root = root->_parent;
  return root->_scene;
}

bool GameObject::ParentChainActive() const {
  for (const GameObject* p = _parent; p; p = p->_parent) {
    if (!p->_activeSelf) return false;
  }
  return true;
}

void GameObject::NoteTreeChange() {
  GameObject* root = this;
  while (root->_parent) root = root->_parent;
  ++root->_treeGeneration;
  _runtime->NoteActivityChange();
}

bool GameObject::activeInHierarchy() const { return _activeSelf && ParentChainActive(); }

void GameObject::SetActive(bool active) {
  if (_activeSelf == active || IsDestroyed()) return;
  const bool chain = ParentChainActive();
  _activeSelf = active;
  NoteTreeChange();
  // Under an inactive parent the object stays inactive whatever its own flag says, so there is
  // nothing to switch.
  if (!chain || _awakePending) return;
  if (active) {
    _runtime->ActivateTree(*this);
  } else {
    _runtime->DeactivateTree(*this);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent || parent == this) return;
  // With A above B above C, moving A under C visits C, B and then A, and gives up.
  for (GameObject* p = parent; p; p = p->_parent) {
    if (p == this) return;  // would make a cycle
  }
  // World values must be read before Detach, since they depend on the old parent.
  const Vector3 position = _transform.position();
  const Quaternion rotation = _transform.rotation();
  const Vector3 scale = _transform.lossyScale();
  const bool wasActive = activeInHierarchy();
  Scene* home = scene();
  // Goes by index, as a hook that adds a component can move the vector's storage.
  for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->OnBeforeParentChange();
  _runtime->NoteHierarchyChange();
  NoteTreeChange();

  std::unique_ptr<GameObject> self = _runtime->Detach(*this);
  if (parent) {
    _parent = parent;
    _scene = nullptr;
    parent->_children.push_back(std::move(self));
  } else {
    _runtime->AddRoot(std::move(self), home ? *home : _runtime->scenes().activeScene());
  }

  if (worldPositionStays) {
    _transform.SetPosition(position);
    _transform.SetRotation(rotation);
    const Vector3 parentScale = parent ? parent->transform().lossyScale() : Vector3(1, 1, 1);
    // Per axis, a world scale of 6 under a parent scale of 2 becomes a local 3; a zero parent axis
    // can't be divided by, so the world value is kept.
    _transform.SetLocalScale(Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                     parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                     parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  }

  const bool nowActive = activeInHierarchy();
  if (_awakePending || wasActive == nowActive) return;
  if (nowActive) {
    _runtime->ActivateTree(*this);
  } else {
    _runtime->DeactivateTree(*this);
  }
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _children.size()) return nullptr;
  return _children[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Without a slash this was the last part and the loop ends. "a//b" yields an empty part, which
    // is skipped, so it finds the same as "a/b".
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& child : current->_children) {
      if (child->_name == part && !child->IsDestroyed()) {
        // The first match is final: if the rest of the path lies under a later child of the same
        // name, it isn't found.
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  return _parent ? _parent->Path() + "/" + _name : _name;
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned phases) {
  Component& c = *component;
  c._gameObject = this;
  c._phases = phases;
  _components.push_back(std::move(component));
  NoteTreeChange();
  ++_componentsVersion;
  _runtime->Register(c);
  // While objects are being constructed Awake has to wait; the flag puts the object on the pending
  // list once, however many components it gets.
  if (_runtime->constructing() || _awakePending) {
    if (!_awakePending) {
      _awakePending = true;
      _runtime->_pendingAwake.push_back(Ref());
    }
    return;
  }
  if (activeInHierarchy()) _runtime->AwakeAndEnable(c);
}

}  // namespace orvane::platform
