#pragma once

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace orvane::platform {

// World pose of an object under parents that rarely move (a level's pieces, a box's splinters):
// the parents' matrices, rotations and inverses are kept while every object up the chain keeps
// its transform version and the tree its shape, so writing a pose back each step costs no chain
// walk of matrix products. The arithmetic is the Transform's own, step for step, so the results
// are the same to the bit.
class ParentFrame {
 public:
  // False when the object has no parent or too many to keep (use the Transform's own calls).
  bool Refresh(const GameObject& object) {
    const GameObject* parent = object.parent();
    if (!parent) return false;
    const std::uint64_t generation = object.runtime().hierarchyGeneration();
    if (_depth > 0 && generation == _generation && Same(parent)) return true;
    int depth = 0;
    for (const GameObject* o = parent; o; o = o->parent()) {
      if (depth == kMaxDepth) {
        _depth = 0;
        return false;
      }
      _links[depth] = {o, o->transform().version()};
      ++depth;
    }
    _depth = depth;
    _generation = generation;
    ++_key;
    const Transform& p = parent->transform();
    _toWorld = p.localToWorldMatrix();
    _toLocal = glm::inverse(_toWorld);
    _rotation = p.rotation();
    _inverseRotation = glm::inverse(_rotation);
    _lossyScale = p.lossyScale();
    return true;
  }

  // Changes whenever the kept values were made again (after Refresh answered true).
  std::uint64_t key() const { return _key; }

  // As Transform::position, rotation, lossyScale, SetPosition and SetRotation under this parent.
  Vector3 Position(const Transform& t) const { return Vector3(_toWorld * glm::vec4(t.localPosition(), 1.0f)); }
  Quaternion Rotation(const Transform& t) const { return _rotation * t.localRotation(); }
  Vector3 LossyScale(const Transform& t) const { return _lossyScale * t.localScale(); }
  void SetPosition(Transform& t, const Vector3& world) const {
    t.SetLocalPosition(Vector3(_toLocal * glm::vec4(world, 1.0f)));
  }
  void SetRotation(Transform& t, const Quaternion& world) const { t.SetLocalRotation(_inverseRotation * world); }

 private:
  static constexpr int kMaxDepth = 8;

  bool Same(const GameObject* parent) const {
    int i = 0;
    for (const GameObject* o = parent; o; o = o->parent(), ++i) {
      if (i == _depth || _links[i].object != o || _links[i].version != o->transform().version()) return false;
    }
    return i == _depth;
  }

  // What the check each step reads comes first, the parents side by side with their versions.
  struct Link {
    const GameObject* object = nullptr;
    std::uint64_t version = 0;
  };
  int _depth = 0;
  std::uint64_t _generation = 0;
  std::uint64_t _key = 0;
  Link _links[kMaxDepth];
  glm::mat4 _toWorld{1.0f};
  glm::mat4 _toLocal{1.0f};
  Quaternion _rotation{1, 0, 0, 0};
  Quaternion _inverseRotation{1, 0, 0, 0};
  Vector3 _lossyScale{1, 1, 1};
};

}  // namespace orvane::platform
