#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World values are derived
// through the parent chain on demand; 2D code uses x, y and the z angle. The world matrix (and
// its inverse) is kept until this transform, its parent or anything above changes, so a still
// tree answers world questions without multiplying its chain again.
class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *_owner; }
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Finds a descendant by a slash-separated path of names ("Canvas/Page/Button").
  Transform* Find(std::string_view path) const;

  const Vector3& localPosition() const { return _localPosition; }
  const Quaternion& localRotation() const { return _localRotation; }
  const Vector3& localScale() const { return _localScale; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& euler);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& euler);
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;

  const glm::mat4& localToWorldMatrix() const;
  const glm::mat4& worldToLocalMatrix() const;
  // Position, rotation and scale against the parent: localToWorldMatrix is the parent's times this.
  glm::mat4 localMatrix() const { return LocalMatrix(); }

  // Rotates by euler angles in local space (post-multiplied) or world space.
  void Rotate(const Vector3& euler, bool worldSpace = false);
  void Translate(const Vector3& delta, bool worldSpace = true);

  // Bumped on every change of this transform; physics uses it to notice teleports.
  std::uint64_t version() const { return _version; }
  // Changes whenever the world matrix may have changed (a change here or anywhere above): a
  // reader that kept the last one knows a still transform by it without comparing matrices.
  std::uint64_t worldStamp() const {
    localToWorldMatrix();
    return _worldStamp;
  }

 private:
  glm::mat4 LocalMatrix() const;
  void Changed();

  GameObject* _owner;
  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  std::uint64_t _version = 0;

  // The world matrix as last worked out: valid while this transform's version, its parent and
  // the parent's stamp are the ones it was made from. Every new world matrix gets a new stamp, so
  // a change anywhere above reaches the children without visiting them.
  mutable glm::mat4 _world{1.0f};
  mutable glm::mat4 _inverseWorld{1.0f};
  mutable std::uint64_t _worldStamp = 0;  // 0: never worked out
  mutable std::uint64_t _worldVersion = 0;
  mutable std::uint64_t _worldParentStamp = 0;
  mutable const Transform* _worldParent = nullptr;
  mutable std::uint64_t _inverseStamp = 0;
  // The world rotation, kept the same way with its own stamps.
  mutable Quaternion _worldRotation{1, 0, 0, 0};
  mutable std::uint64_t _rotationStamp = 0;  // 0: never worked out
  mutable std::uint64_t _rotationVersion = 0;
  mutable std::uint64_t _rotationParentStamp = 0;
  mutable const Transform* _rotationParent = nullptr;
  const Quaternion& WorldRotation() const;
};

}  // namespace orvane::platform
