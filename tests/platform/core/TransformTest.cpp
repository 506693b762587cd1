/*
 * Checks that a Transform's world values, once read, still come out right after something changes
 * on its parent chain, and that a local rotation is stored with the exact bits of its normalised
 * form. The first test builds a fresh Chain per case, reads the leaf's matrices and rotation,
 * applies one change and compares with values multiplied up again from the locals. Comparisons are
 * exact, with no tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {
namespace {

// The world matrix worked out from the locals down the chain, as if nothing were kept.
glm::mat4 FreshWorld(const Transform& t) {
  // The recursion stops at the object without a parent. For Root/Middle/Leaf it gives (root *
  // middle) * leaf; float products round, so another grouping could differ in the last bits and
  // fail the exact comparison.
  const Transform* p = t.parent();
  return p != nullptr ? FreshWorld(*p) * t.localMatrix() : t.localMatrix();
}

Quaternion FreshRotation(const Transform& t) {
  const Transform* p = t.parent();
  return p != nullptr ? FreshRotation(*p) * t.localRotation() : t.localRotation();
}

struct Chain {
  // Declared first because members are initialised in order and the initialisers below call it.
  Runtime runtime;
  GameObject* root = runtime.CreateObject("Root");
  GameObject* middle = runtime.CreateObject("Middle", root);
  GameObject* leaf = runtime.CreateObject("Leaf", middle);
  GameObject* other = runtime.CreateObject("Other");
  Chain() {
    root->transform().SetLocalPosition(Vector3(1, 2, 3));
    middle->transform().SetLocalRotation(Rotation::Euler(0, 0, 30));
    leaf->transform().SetLocalScale(Vector3(2, 2, 2));
    leaf->transform().SetLocalPosition(Vector3(0.5f, 0, 0));
    other->transform().SetLocalPosition(Vector3(-4, 0, 0));
  }
};

// A world matrix or rotation read once stays true after any change on its chain, whichever end
// it is at.
TEST(Transform, KeptWorldMatrixFollowsEveryChangeOnItsChain) {
  struct Case {
    std::string name;
    std::function<void(Chain&)> change;
  };
  const Case cases[] = {
      {"nothing", [](Chain&) {}},
      {"root moved", [](Chain& c) { c.root->transform().SetLocalPosition(Vector3(7, 0, 0)); }},
      {"middle turned", [](Chain& c) { c.middle->transform().SetLocalRotation(Rotation::Euler(0, 0, -80)); }},
      {"root scaled", [](Chain& c) { c.root->transform().SetLocalScale(Vector3(3, 1, 1)); }},
      {"leaf moved in world", [](Chain& c) { c.leaf->transform().SetPosition(Vector3(9, 9, 0)); }},
      {"leaf to another parent", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
      {"middle to the top", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
      {"parent read first, then moved",
       [](Chain& c) {
         (void)c.middle->transform().localToWorldMatrix();
         // The parent was read a moment ago and is up to date, while the move happens above it;
         // the leaf must still notice.
         c.root->transform().Translate(Vector3(0, -5, 0));
       }},
      {"parent's rotation read first, then root turned",
       [](Chain& c) {
         (void)c.middle->transform().rotation();
         c.root->transform().Rotate(Vector3(10, 0, 45));
       }},
      {"parent destroyed", [](Chain& c) {
         c.leaf->SetParent(c.other, true);
         // The leaf has already moved out, so it is not a child of the middle when that is
         // destroyed.
         c.runtime.Destroy(c.middle);
         c.runtime.Frame(0);
         c.runtime.CreateObject("New", c.root)->transform().SetLocalPosition(Vector3(0, 3, 0));
         c.leaf->SetParent(c.runtime.Find("Root/New"), false);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Chain chain;
    // These discarded reads matter: without them there would be no earlier result for the change
    // to make stale.
    const Transform& leaf = chain.leaf->transform();
    (void)leaf.localToWorldMatrix();
    (void)leaf.worldToLocalMatrix();
    (void)leaf.rotation();
    test.change(chain);
    const glm::mat4 expected = FreshWorld(leaf);
    EXPECT_EQ(leaf.localToWorldMatrix(), expected);
    EXPECT_EQ(leaf.worldToLocalMatrix(), glm::inverse(expected));
    EXPECT_EQ(leaf.rotation(), FreshRotation(leaf));
  }
}

// Replays compare poses to the bit: a set rotation is stored exactly as normalising it gives,
// whether it was a unit quaternion already or not.
TEST(Transform, SetLocalRotationStoresTheNormalisedQuaternionBitForBit) {
  Runtime runtime;
  Transform& t = runtime.CreateObject("Turned")->transform();
  // Covers negative zeros, lengths other than 1, and the all-zero quaternion, for which
  // glm::normalize gives the identity.
  std::vector<Quaternion> cases{Quaternion(1, 0, 0, 0), Quaternion(-1, -0.0f, 0, -0.0f), Quaternion(0, 0, 0, 0),
                                Quaternion(2, 0, 0, 0), Quaternion(0.5f, 0.5f, 0.5f, 0.5f), Quaternion(1, 1e-4f, 0, 0),
                                Quaternion(0.6f, 0, 0.8f, 0)};
  for (float degrees = -720.0f; degrees <= 720.0f; degrees += 7.3f) {
    cases.push_back(Rotation::Euler(0, degrees, 0));
    cases.push_back(Rotation::Euler(degrees, 0, 0));
    cases.push_back(Rotation::Euler(degrees * 0.3f, degrees, -degrees));
    // The factor is one float step above 1, so the length is just barely off.
    cases.push_back(Rotation::FromAngleZ(degrees) * 1.0000001f);
  }
  for (const Quaternion& q : cases) {
    t.SetLocalRotation(q);
    const Quaternion want = glm::normalize(q);
    for (int i = 0; i < 4; ++i) {
      // The sign is compared apart because -0.0f == 0.0f, so the equality check alone would miss a
      // flipped zero.
      EXPECT_EQ(std::signbit(t.localRotation()[i]), std::signbit(want[i])) << q.w << " " << q.x << " " << q.y << " " << q.z;
      EXPECT_EQ(t.localRotation()[i], want[i]) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
  }
}

}  // namespace
}  // namespace orvane::platform
