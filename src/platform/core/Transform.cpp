/*
 * Stores position, rotation and scale relative to the parent and works out world values when they
 * are read. Local setters end in Changed, which raises a version; the cached world matrix and
 * rotation compare that version, the parent and the parent's stamp. A write high in the tree
 * therefore reaches descendants at their next read, with nothing pushed down. World setters
 * convert to local values through the parent and then use the local setters.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

Transform* Transform::parent() const {
  GameObject* p = _owner->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  _owner->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(_owner->childCount()); }

Transform* Transform::GetChild(int index) const {
  GameObject* child = _owner->GetChild(index);
  return child ? &child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = _owner->Find(path);
  return found ? &found->transform() : nullptr;
}

// Must follow each write to a local value, or the caches go on returning the old world values. The
// watch bits are independent, so one write can raise both runtime counters.
void Transform::Changed() {
  ++_version;
  if (const std::uint8_t watched = _owner->_transformWatched) {
    if (watched & GameObject::WatchedByPhysics) _owner->_runtime->NoteWatchedTransformChange();
    if (watched & GameObject::WatchedByLayout) _owner->_runtime->NoteLayoutChange();
  }
}

void Transform::SetLocalPosition(const Vector3& p) {
  _localPosition = p;
  Changed();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  // A unit quaternion normalises to itself (its length is 1 and 1/1 is 1): spinning pickups and
  // bodies set one every frame, so the square root and division are skipped for it.
  _localRotation = glm::dot(q, q) == 1.0f ? q : glm::normalize(q);
  Changed();
}

void Transform::SetLocalScale(const Vector3& s) {
  _localScale = s;
  Changed();
}

Vector3 Transform::localEulerAngles() const { return Rotation::EulerAngles(_localRotation); }

void Transform::SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Rotation::Euler(euler.x, euler.y, euler.z)); }

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
  m = m * glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

namespace {
// Stamps only need to differ between world matrices made on one thread.
thread_local std::uint64_t g_worldStamps = 0;
}  // namespace

const glm::mat4& Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  if (p != nullptr) {
    // The parent is refreshed first, as its stamp can be compared only once it is current. If it
    // is rebuilt and goes from stamp 4 to 9, a child still holding 4 fails the test and rebuilds
    // too.
    const glm::mat4& above = p->localToWorldMatrix();
    if (_worldStamp != 0 && _worldVersion == _version && _worldParent == p && _worldParentStamp == p->_worldStamp) {
      return _world;
    }
    _world = above * LocalMatrix();
    _worldParentStamp = p->_worldStamp;
  } else {
    // A null parent is compared as well, so an object moved to the root drops the matrix it had
    // under its old parent.
    if (_worldStamp != 0 && _worldVersion == _version && _worldParent == nullptr) return _world;
    _world = LocalMatrix();
    _worldParentStamp = 0;
  }
  _worldParent = p;
  _worldVersion = _version;
  _worldStamp = ++g_worldStamps;
  return _world;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  const glm::mat4& world = localToWorldMatrix();
  // The inverse is tied to the stamp of the matrix it came from, so it is computed only when asked
  // for and once per rebuild. The stamp is current only after the localToWorldMatrix call above.
  if (_inverseStamp != _worldStamp) {
    _inverseWorld = glm::inverse(world);
    _inverseStamp = _worldStamp;
  }
  return _inverseWorld;
}

Vector3 Transform::position() const {
  Transform* p = parent();
  // Goes through the parent's matrix, so reading the position after a local write doesn't rebuild
  // this object's own matrix.
  return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return WorldRotation(); }

// Same scheme as localToWorldMatrix with its own stamps. Multiplying rotations alone keeps scale
// out of the result, which would be mixed into the axes of the world matrix.
const Quaternion& Transform::WorldRotation() const {
  const Transform* p = parent();
  if (p != nullptr) {
    const Quaternion& above = p->WorldRotation();
    if (_rotationStamp != 0 && _rotationVersion == _version && _rotationParent == p &&
        _rotationParentStamp == p->_rotationStamp) {
      return _worldRotation;
    }
    _worldRotation = above * _localRotation;
    _rotationParentStamp = p->_rotationStamp;
  } else {
    if (_rotationStamp != 0 && _rotationVersion == _version && _rotationParent == nullptr) return _worldRotation;
    _worldRotation = _localRotation;
    _rotationParentStamp = 0;
  }
  _rotationParent = p;
  _rotationVersion = _version;
  _rotationStamp = ++g_worldStamps;
  return _worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent is undone on the left: under a parent
  // turned 90 degrees about y, a world turn of 120 about y stores 30.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const { return Rotation::EulerAngles(rotation()); }

void Transform::SetEulerAngles(const Vector3& euler) { SetRotation(Rotation::Euler(euler.x, euler.y, euler.z)); }

Vector3 Transform::lossyScale() const {
  Transform* p = parent();
  // Multiplied axis by axis with rotations ignored, so under a rotated child of an unevenly scaled
  // parent it is only an approximation.
  return p ? p->lossyScale() * _localScale : _localScale;
}

Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Rotation only, so the length is kept whatever the scale.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  // A w of 0 drops the translation but keeps rotation and scale, unlike TransformPoint with its w
  // of 1.
  return Vector3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 0.0f));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  Quaternion q = Rotation::Euler(euler.x, euler.y, euler.z);
  if (worldSpace) {
    // On the left, q turns about the world axes; on the right, as below, about the object's own.
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(_localRotation * q);
  }
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  // The delta is in world units either way: under an unrotated parent of scale 2, moving by 1
  // changes the local position by 0.5.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

}  // namespace orvane::platform
