#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Rotation.h"
#include "platform/physics/PolygonCollider2D.h"

namespace orvane::platform::testing {
namespace {

using ColliderPlacementTest = PhysicsFixture;

TEST_F(ColliderPlacementTest, ChildCollidersSitWhereTheirTransformsPutThem) {
  GameObject* car = Object("car", {10, 0});
  car->transform().SetRotation(Rotation::FromAngleZ(90));
  Rigidbody2D& body = Body(car);
  body.SetGravityScale(0);
  GameObject* nose = Object("nose", {0, 0}, car);
  nose->transform().SetLocalPosition({2, 0, 0});
  nose->transform().SetLocalScale({2, 1, 1});
  BoxCollider2D& box = Box(nose, {1, 1});
  EXPECT_EQ(box.attachedRigidbody(), &body);
  // Local +x of a body turned 90 degrees is world +y; the box is 2 wide along it.
  EXPECT_EQ(world().OverlapPoint({10, 2.9f}), &box);
  EXPECT_EQ(world().OverlapPoint({10, 1.1f}), &box);
  EXPECT_EQ(world().OverlapPoint({10.6f, 2}), nullptr);

  body.SetCenterOfMass({0, 0});  // turn about the origin, not about the lone box
  body.SetAngularVelocity(90);
  Step(50);  // a quarter turn more: the nose points to -x
  EXPECT_EQ(world().OverlapPoint({7.3f, 0}), &box);

  nose->transform().SetLocalPosition({4, 0, 0});  // code moves the child
  Step();
  EXPECT_EQ(world().OverlapPoint({5.5f, 0}), &box);
}

TEST_F(ColliderPlacementTest, StaticCollidersFollowCodeThatMovesThem) {
  GameObject* shelf = Object("shelf", {0, 0});
  Box(shelf, {2, 0.2f});
  shelf->transform().SetPosition({20, 0, 0});
  GameObject* ball = Object("ball", {20, 1});
  Rigidbody2D& body = Body(ball);
  Circle(ball, 0.25f);
  Step(60);
  EXPECT_NEAR(body.position().y, 0.1f + 0.25f, 0.02f);
}

// Placements are checked only when something they depend on changed; each kind of change must
// still reach the fixtures in the next step, also after steps in which nothing moved.
TEST_F(ColliderPlacementTest, EveryKindOfMoveAboveAColliderReachesItsFixtures) {
  GameObject* root = Object("root", {0, 0});
  GameObject* middle = Object("middle", {0, 0}, root);
  GameObject* piece = Object("piece", {0, 0}, middle);
  BoxCollider2D& box = Box(piece, {1, 1});
  GameObject* elsewhere = Object("elsewhere", {-30, 0});
  GameObject* car = Object("car", {40, 0});
  Rigidbody2D& body = Body(car, RigidbodyType2D::Kinematic);
  GameObject* nose = Object("nose", {0, 0}, car);
  nose->transform().SetLocalPosition({2, 0, 0});
  BoxCollider2D& noseBox = Box(nose, {1, 1});
  Step(3);
  EXPECT_EQ(world().OverlapPoint({0, 0}), &box);
  EXPECT_EQ(world().OverlapPoint({42, 0}), &noseBox);

  root->transform().SetPosition({5, 0, 0});  // the top of the chain
  Step();
  EXPECT_EQ(world().OverlapPoint({5, 0}), &box);
  EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
  Step(3);

  middle->transform().SetLocalScale({4, 1, 1});  // a scale in the middle
  Step();
  EXPECT_EQ(world().OverlapPoint({6.8f, 0}), &box);
  Step(3);

  middle->SetParent(elsewhere, false);  // another parent, same local values
  Step();
  EXPECT_EQ(world().OverlapPoint({-30, 0}), &box);
  EXPECT_EQ(world().OverlapPoint({5, 0}), nullptr);
  Step(3);

  car->transform().SetLocalScale({3, 1, 1});  // the body's own scale
  Step();
  EXPECT_EQ(body.attachedColliders().size(), 1u);
  EXPECT_EQ(world().OverlapPoint({46, 0}), &noseBox);
  EXPECT_EQ(world().OverlapPoint({42, 0}), nullptr);
}

// A body that moves every step is written back every step; a scale set by code in between,
// even one followed at once by a placement through the body, still reaches its colliders.
TEST_F(ColliderPlacementTest, AMovingBodyRescaledByCodeRescalesItsColliders) {
  GameObject* car = Object("car", {0, 0});
  Rigidbody2D& body = Body(car);
  body.SetGravityScale(0);
  body.SetVelocity({1, 0});
  GameObject* nose = Object("nose", {0, 0}, car);
  nose->transform().SetLocalPosition({2, 0, 0});
  BoxCollider2D& noseBox = Box(nose, {1, 1});
  Step(5);
  car->transform().SetLocalScale({3, 1, 1});
  body.SetPosition({10, 0});
  Step();
  const float x = body.position().x;
  EXPECT_EQ(world().OverlapPoint({x + 6, 0}), &noseBox);
  EXPECT_EQ(world().OverlapPoint({x + 2, 0}), nullptr);
  car->transform().SetLocalScale({1, 1, 1});
  Step();
  EXPECT_EQ(world().OverlapPoint({body.position().x + 2, 0}), &noseBox);
}

TEST_F(ColliderPlacementTest, BodiesAdoptAndReleaseTheirColliders) {
  GameObject* crate = Object("crate", {0, 5});
  BoxCollider2D& box = Box(crate, {1, 1});
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  Rigidbody2D& body = Body(crate);  // added after the collider
  EXPECT_EQ(box.attachedRigidbody(), &body);
  EXPECT_EQ(body.attachedColliders().size(), 1u);
  Step(10);
  EXPECT_LT(body.position().y, 5.0f) << "the crate falls as a body now";

  runtime.Destroy(&body);
  Step();
  const Vector3 at = crate->transform().position();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_TRUE(box.hasShape()) << "it stays as a static collider";
  GameObject* ball = Object("ball", {at.x, at.y + 1.5f});
  Rigidbody2D& falling = Body(ball);
  Circle(ball, 0.25f);
  Step(60);
  EXPECT_NEAR(falling.position().y, at.y + 0.5f + 0.25f, 0.02f);
}

// A pickup that switches its own trigger off when touched, as coins do.
class SelfDisablingPickup : public Component {
 public:
  int taken = 0;
  void OnTriggerEnter2D(Collider2D&) override {
    ++taken;
    GetComponent<CircleCollider2D>()->SetEnabled(false);
  }
};

TEST_F(ColliderPlacementTest, PickupSwitchingItselfOffLeavesEveryoneBalanced) {
  for (bool pickupFirst : {true, false}) {
    GameObject* coin = nullptr;
    GameObject* car = nullptr;
    auto makeCoin = [&] {
      coin = Object("coin", {2, 0});
      Circle(coin, 0.3f).SetIsTrigger(true);
      coin->AddComponent<SelfDisablingPickup>();
    };
    auto makeCar = [&] {
      car = Object("car", {0, 0});
      Rigidbody2D& body = Body(car);
      body.SetGravityScale(0);
      body.SetVelocity({5, 0});
      Box(car, {0.5f, 0.5f});
      Recorder(car);
    };
    if (pickupFirst) {
      makeCoin();
      makeCar();
    } else {
      makeCar();
      makeCoin();
    }
    Step(40);
    const ContactRecorder& heard = *car->GetComponent<ContactRecorder>();
    EXPECT_EQ(coin->GetComponent<SelfDisablingPickup>()->taken, 1);
    EXPECT_EQ(heard.triggerEnter, heard.triggerExit) << pickupFirst;
    EXPECT_LE(heard.triggerEnter, 1) << pickupFirst;
    runtime.Destroy(coin);
    runtime.Destroy(car);
    Step();
  }
}

}  // namespace
}  // namespace orvane::platform::testing
