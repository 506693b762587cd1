/*
 * Drives small physics scenes step by step and counts the enter, stay and exit callbacks that
 * recorder components hear. Enters and stays come out of a step, while exits caused by code, such
 * as disabling a collider or switching a body's type, must arrive inside that very call. Contacts
 * are counted per pair of colliders, however many edges or convex pieces touch, and both the
 * collider's object and its body's object hear them. Tests that loop over cases share one world,
 * so each case destroys its objects and steps once before the next begins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PolygonCollider2D.h"

namespace orvane::platform::testing {
namespace {

using ContactCallbackTest = PhysicsFixture;

// A bumpy ground surface listed right to left, so its solid side faces up.
std::vector<Vector2> BumpyGround(float fromX, float toX, int points) {
  // Starts at toX and ends at fromX, so the list runs right to left whenever fromX is the smaller.
  // At least two points are needed, because the spacing divides by points - 1: from -1 to 20 with
  // 200 points, neighbours lie 21 / 199, or about 0.106, apart.
  std::vector<Vector2> out;
  for (int i = 0; i < points; ++i) {
    const float x = toX + (fromX - toX) * static_cast<float>(i) / static_cast<float>(points - 1);
    out.emplace_back(x, 0.05f * std::sin(x));
  }
  return out;
}

TEST_F(ContactCallbackTest, WheelRollingOverManyChainEdgesIsOneContact) {
  GameObject* ground = Object("ground", {0, 0});
  auto& edge = ground->AddComponent<EdgeCollider2D>();
  edge.SetPoints(BumpyGround(-1, 20, 200));
  ContactRecorder& groundHeard = Recorder(ground);

  // The ground is at height 0 below x = 0, so a ball of radius 0.5 starts 0.1 above it.
  GameObject* ball = Object("ball", {0, 0.6f});
  Rigidbody2D& body = Body(ball);
  Circle(ball, 0.5f);
  body.SetVelocity({6, 0});
  ContactRecorder& ballHeard = Recorder(ball);

  float furthest = 0;
  // Stops once the ball has dropped well below the chain; the limit of 300 steps keeps a stuck
  // ball from looping forever.
  for (int i = 0; i < 300 && body.position().y > -3; ++i) {
    Step();
    furthest = std::max(furthest, body.position().x);
  }
  EXPECT_GT(furthest, 20.0f) << "it crossed the whole chain";
  EXPECT_LT(body.position().y, -3.0f) << "and fell off its end";
  // On its way to x = 20 the ball passes nearly 190 edges. If each were a contact of its own, the
  // enters and exits would run into the hundreds; a pair of colliders must give one of each.
  EXPECT_EQ(ballHeard.collisionEnter, 1);
  EXPECT_EQ(ballHeard.collisionExit, 1);
  EXPECT_GT(ballHeard.collisionStay, 100);
  EXPECT_EQ(groundHeard.collisionEnter, 1);
  EXPECT_EQ(groundHeard.collisionExit, 1);
}

TEST_F(ContactCallbackTest, ChainIsSolidOnlyOnTheRightOfItsDirection) {
  struct Case {
    std::vector<Vector2> points;
    bool holds;
  };
  const Case cases[] = {
      {{{5, 0}, {-5, 0}}, true},   // right to left: solid on top
      {{{-5, 0}, {5, 0}}, false},  // left to right: solid underneath, so a body from above falls through
  };
  // Both rounds use the same line and the same ball; only the order of the two points differs, and
  // that alone decides whether the ball is held.
  for (const Case& c : cases) {
    GameObject* ground = Object("ground", {0, 0});
    ground->AddComponent<EdgeCollider2D>().SetPoints(c.points);
    GameObject* ball = Object("ball", {0, 1});
    Rigidbody2D& body = Body(ball);
    Circle(ball, 0.25f);
    ContactRecorder& heard = Recorder(ball);
    Step(60);
    EXPECT_EQ(body.position().y > 0, c.holds);
    if (c.holds) {
      EXPECT_EQ(heard.collisionEnter, 1);
      EXPECT_EQ(heard.collisionExit, 0);
    }
    runtime.Destroy(ground);
    runtime.Destroy(ball);
    Step();
  }
}

TEST_F(ContactCallbackTest, EachColliderOfABodyIsOnePairWithTheGround) {
  GameObject* ground = FlatGround();
  ContactRecorder& groundHeard = Recorder(ground);

  GameObject* car = Object("car", {0, 0.35f});
  Body(car);
  // The box spans 0.4 to 0.8 above the car's origin, which keeps the chassis clear of the ground
  // and leaves the contact to the wheels.
  Box(car, {2, 0.4f}, {0, 0.6f});
  GameObject* rear = Object("rear", {-0.7f, 0.3f}, car);
  Circle(rear, 0.3f);
  GameObject* front = Object("front", {0.7f, 0.3f}, car);
  Circle(front, 0.3f);
  ContactRecorder& carHeard = Recorder(car);
  ContactRecorder& rearHeard = Recorder(rear);

  // A concave body: several convex pieces, two feet on the ground, still one collider.
  GameObject* arch = Object("arch", {5, 0.05f});
  Body(arch);
  auto& outline = arch->AddComponent<PolygonCollider2D>();
  outline.SetPoints({{-1, 0}, {-0.6f, 0}, {-0.6f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0}, {1, 0}, {1, 1}, {-1, 1}});
  ContactRecorder& archHeard = Recorder(arch);
  // The outline has a notch between its feet, so no single convex piece can cover it.
  EXPECT_GE(outline.pieces().size(), 2u);

  Step(60);
  // The recorder on the car hears both wheels, one pair each.
  EXPECT_EQ(carHeard.collisionEnter, 2) << "two wheels touch; the chassis does not";
  EXPECT_EQ(rearHeard.collisionEnter, 1);
  EXPECT_EQ(archHeard.collisionEnter, 1);
  // Two wheels and the arch: the arch's two feet belong to one collider and add one enter, not
  // two.
  EXPECT_EQ(groundHeard.collisionEnter, 3);
  EXPECT_EQ(carHeard.collisionExit + archHeard.collisionExit + groundHeard.collisionExit, 0);
  // The car's recorder gets a stay for each wheel in every step, the rear's only its own. The
  // exact factor of 2 also needs both wheels to land in the same step, as this symmetric car does.
  EXPECT_EQ(carHeard.collisionStay, rearHeard.collisionStay * 2) << "stay once per step per pair";
}

TEST_F(ContactCallbackTest, TriggersReportEnterStayExitForEveryBodyType) {
  struct Case {
    const char* name;
    RigidbodyType2D mover;
    bool zoneIsTrigger;
    bool moverIsTrigger;
    bool zoneHasKinematicBody;
    int expectedEnters;
  };
  // A pair is reported when at least one side is a trigger and at least one side has a body that
  // is not static. The last row breaks the second condition and expects nothing.
  const Case cases[] = {
      {"dynamic into zone", RigidbodyType2D::Dynamic, true, false, false, 1},
      {"kinematic into zone", RigidbodyType2D::Kinematic, true, false, false, 1},
      {"kinematic sensor over a static solid", RigidbodyType2D::Kinematic, false, true, false, 1},
      {"dynamic sensor over a static solid", RigidbodyType2D::Dynamic, false, true, false, 1},
      {"dynamic sensor into zone", RigidbodyType2D::Dynamic, true, true, false, 1},
      {"kinematic into a kinematic zone", RigidbodyType2D::Kinematic, true, false, true, 1},
      {"static body into zone", RigidbodyType2D::Static, true, false, false, 0},
  };
  for (const Case& c : cases) {
    GameObject* zone = Object("zone", {5, 0});
    if (c.zoneHasKinematicBody) Body(zone, RigidbodyType2D::Kinematic);
    Box(zone, {2, 2}).SetIsTrigger(c.zoneIsTrigger);
    ContactRecorder& zoneHeard = Recorder(zone);

    GameObject* mover = Object("mover", {0, 0});
    Rigidbody2D& body = Body(mover, c.mover);
    body.SetGravityScale(0);
    Box(mover, {0.5f, 0.5f}).SetIsTrigger(c.moverIsTrigger);
    ContactRecorder& moverHeard = Recorder(mover);
    if (c.mover == RigidbodyType2D::Static) {
      body.SetPosition({5, 0});  // sits in the zone, but nothing has a moving body
    } else {
      body.SetVelocity({5, 0});
    }

    // Stays at -1 if no step inside the zone is seen, so a missing stay cannot pass for a correct
    // count.
    int staysWhileInside = -1;
    // A step is 0.02 s, so at speed 5 the mover covers 0.1 a step and 9 units in all. Its half
    // width is 0.25 and the zone spans 4 to 6, so it overlaps from about 3.75 to 6.25, some 25
    // steps, and is well clear at the end.
    for (int i = 0; i < 90; ++i) {
      const int before = moverHeard.triggerStay;
      Step();
      // Requiring an earlier stay leaves out the step of the enter, and requiring no exit leaves
      // out the step of leaving. What remains is how many stays one step adds in between.
      if (moverHeard.triggerEnter == 1 && moverHeard.triggerExit == 0 && before > 0) {
        staysWhileInside = moverHeard.triggerStay - before;
      }
    }
    EXPECT_EQ(moverHeard.triggerEnter, c.expectedEnters) << c.name;
    EXPECT_EQ(moverHeard.triggerExit, c.expectedEnters) << c.name;
    EXPECT_EQ(zoneHeard.triggerEnter, c.expectedEnters) << c.name;
    EXPECT_EQ(zoneHeard.triggerExit, c.expectedEnters) << c.name;
    EXPECT_EQ(zoneHeard.collisionEnter + moverHeard.collisionEnter, 0) << c.name;
    // The static row records no events, so its trail is empty and must not be asked for a first
    // entry.
    if (c.expectedEnters > 0) {
      EXPECT_EQ(staysWhileInside, 1) << c.name << ": one stay per step";
      EXPECT_GT(moverHeard.triggerStay, 15) << c.name;
      EXPECT_EQ(moverHeard.trail.front(), "TE:zone") << c.name;
    }
    runtime.Destroy(zone);
    runtime.Destroy(mover);
    Step();
  }
}

TEST_F(ContactCallbackTest, DisablingOrDeactivatingEndsContactsWithExitsAtOnce) {
  GameObject* ground = FlatGround();
  ContactRecorder& groundHeard = Recorder(ground);
  GameObject* ball = Object("ball", {0, 0.5f});
  Rigidbody2D& body = Body(ball);
  CircleCollider2D& circle = Circle(ball, 0.5f);
  ContactRecorder& ballHeard = Recorder(ball);
  GameObject* zone = Object("zone", {0, 0.5f});
  Box(zone, {3, 3}).SetIsTrigger(true);
  // The ball rests on the ground inside the zone, so it holds one solid and one trigger contact
  // from here on.
  Step(10);
  ASSERT_EQ(ballHeard.collisionEnter, 1);
  ASSERT_EQ(ballHeard.triggerEnter, 1);

  // The collider alone.
  circle.SetEnabled(false);
  EXPECT_EQ(ballHeard.collisionExit, 1) << "before any further step";
  EXPECT_EQ(ballHeard.triggerExit, 1);
  EXPECT_EQ(groundHeard.collisionExit, 1);
  // The shape is dropped at once as well, not kept until the next step.
  EXPECT_FALSE(circle.hasShape());
  circle.SetEnabled(true);
  Step();
  EXPECT_EQ(ballHeard.collisionEnter, 2) << "touching again after the next step";

  // The other side's object.
  ground->SetActive(false);
  EXPECT_EQ(ballHeard.collisionExit, 2);
  // The exit still reaches the recorder on the object being switched off, so both sides keep
  // matching counts.
  EXPECT_EQ(groundHeard.collisionExit, 2) << "the deactivated side hears it too";
  ground->SetActive(true);
  body.SetPosition({0, 0.5f});
  Step();
  EXPECT_EQ(ballHeard.collisionEnter, 3);

  // The body's own object: its body leaves the world.
  const std::size_t bodies = world().bodyCount();
  ball->SetActive(false);
  EXPECT_EQ(groundHeard.collisionExit, 3);
  EXPECT_EQ(ballHeard.triggerExit, 2);
  EXPECT_EQ(world().bodyCount(), bodies - 1);
  // Both of the ball's pairs, with the ground and with the zone, must be gone before any step
  // runs.
  EXPECT_EQ(world().touchingPairCount(), 0u);
  Step(5);
  EXPECT_EQ(groundHeard.collisionExit, 3) << "no second exit later";
}

TEST_F(ContactCallbackTest, CounterResetAfterDeactivationStaysBalanced) {
  // What a car does: count solid contacts, and reset the count when the level is swapped.
  class Counter : public Component {
   public:
    // Enters add and exits subtract, so the count is right only while each enter is matched by one
    // exit.
    int count = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++count; }
    void OnCollisionExit2D(const Collision2D&) override { --count; }
  };
  GameObject* level = Object("level", {0, 0});
  GameObject* ground = Object("ground", {0, -0.5f}, level);
  Box(ground, {100, 1});
  GameObject* car = Object("car", {0, 0.3f});
  Body(car);
  Circle(car, 0.3f, {-0.5f, 0});
  Circle(car, 0.3f, {0.5f, 0});
  Counter& counter = car->AddComponent<Counter>();
  Step(20);
  ASSERT_EQ(counter.count, 2);

  level->SetActive(false);
  // The exits have already arrived inside SetActive. If they came during a later step instead,
  // they would pull the reset count down to -2, and the two new contacts would bring it back to 0
  // instead of 2.
  counter.count = 0;
  GameObject* next = Object("next", {0, 0});
  GameObject* nextGround = Object("ground", {0, -0.5f}, next);
  Box(nextGround, {100, 1});
  car->GetComponent<Rigidbody2D>()->SetPosition({0, 0.3f});
  Step(20);
  EXPECT_EQ(counter.count, 2);
}

TEST_F(ContactCallbackTest, CallbacksReachTheColliderObjectAndItsBodyObject) {
  GameObject* ground = FlatGround();
  BoxCollider2D& groundBox = *ground->GetComponent<BoxCollider2D>();
  ContactRecorder& groundHeard = Recorder(ground);
  // The zone spans heights 0.8 to 1.8, out of reach of the wheel but not of the roof.
  GameObject* zone = Object("zone", {0, 1.3f});
  Box(zone, {4, 1}).SetIsTrigger(true);

  GameObject* car = Object("car", {0, 0.3f});
  Rigidbody2D& carBody = Body(car);
  ContactRecorder& carHeard = Recorder(car);
  GameObject* wheel = Object("wheel", {0, 0}, car);
  CircleCollider2D& wheelCircle = Circle(wheel, 0.3f);
  ContactRecorder& wheelHeard = Recorder(wheel);
  GameObject* roof = Object("roof", {0, 0.8f}, car);
  Box(roof, {0.5f, 0.2f}).SetIsTrigger(true);
  ContactRecorder& roofHeard = Recorder(roof);
  Step(10);

  EXPECT_EQ(wheelHeard.collisionEnter, 1);
  // Siblings do not hear each other: the wheel knows nothing of the roof's trigger, nor the roof
  // of the wheel's contact. Only the car hears both.
  EXPECT_EQ(wheelHeard.triggerEnter, 0);
  EXPECT_EQ(roofHeard.triggerEnter, 1);
  EXPECT_EQ(roofHeard.collisionEnter, 0);
  EXPECT_EQ(carHeard.collisionEnter, 1) << "the body's object hears its child colliders";
  EXPECT_EQ(carHeard.triggerEnter, 1);
  EXPECT_EQ(wheelCircle.attachedRigidbody(), &carBody);

  ASSERT_EQ(groundHeard.enters.size(), 1u);
  const Collision2D& seenByGround = groundHeard.enters[0];
  // From the listener's side, collider and rigidbody name the other party, while otherCollider and
  // otherRigidbody name its own. The ground has no body, so its own is null.
  EXPECT_EQ(seenByGround.collider, &wheelCircle);
  EXPECT_EQ(seenByGround.rigidbody, &carBody);
  EXPECT_EQ(seenByGround.otherCollider, &groundBox);
  EXPECT_EQ(seenByGround.otherRigidbody, nullptr);
  EXPECT_TRUE(carBody.IsTouching(groundBox));
  EXPECT_TRUE(wheelCircle.IsTouching(groundBox));
}

TEST_F(ContactCallbackTest, CollisionReportsNormalTowardUsAndImpactVelocity) {
  GameObject* ground = FlatGround();
  ContactRecorder& groundHeard = Recorder(ground);
  GameObject* ball = Object("ball", {0, 2});
  Body(ball);
  Circle(ball, 0.5f);
  ContactRecorder& ballHeard = Recorder(ball);
  Step(60);
  ASSERT_EQ(ballHeard.enters.size(), 1u);
  const Collision2D& seen = ballHeard.enters[0];
  // An assertion that stops the test, because the first contact is indexed right after it.
  ASSERT_FALSE(seen.contacts.empty());
  // The normal points toward the listener: up for the ball and, further down, down for the ground.
  EXPECT_NEAR(seen.contacts[0].normal.y, 1, 1e-4f);
  EXPECT_NEAR(seen.contacts[0].point.y, 0, 0.05f);
  // Relative velocity is the other side's minus the listener's own. The ground is still and the
  // ball moves down, so the ball sees a positive y and the ground the same speed with the sign
  // reversed.
  EXPECT_GT(seen.relativeVelocity.y, 3.0f) << "the ground rises toward the falling ball";
  EXPECT_TRUE(seen.CompareTag("Untagged"));
  ASSERT_EQ(groundHeard.enters.size(), 1u);
  EXPECT_NEAR(groundHeard.enters[0].contacts[0].normal.y, -1, 1e-4f);
  EXPECT_LT(groundHeard.enters[0].relativeVelocity.y, -3.0f);
}

TEST_F(ContactCallbackTest, TypeSwitchAndSimulationOffEndContactsThatComeBackAfterTheNextStep) {
  FlatGround();
  GameObject* ball = Object("ball", {0, 0.5f});
  Rigidbody2D& body = Body(ball);
  Circle(ball, 0.5f);
  ContactRecorder& heard = Recorder(ball);
  Step(10);
  ASSERT_EQ(heard.collisionEnter, 1);

  body.SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(heard.collisionExit, 1) << "contacts are rebuilt on a switch";
  Step(5);
  // The count does not move although the ball still rests on the ground, because a pair of a
  // kinematic body and a static collider makes no solid contact.
  EXPECT_EQ(heard.collisionEnter, 1) << "kinematic and static do not collide";
  body.SetBodyType(RigidbodyType2D::Dynamic);
  Step();
  EXPECT_EQ(heard.collisionEnter, 2) << "a fresh enter after the switch back";

  body.SetSimulated(false);
  EXPECT_EQ(heard.collisionExit, 2);
  // Remembered so that five steps without simulation can be shown to leave the body exactly where
  // it was, with gravity still set.
  const Vector2 held = body.position();
  Step(5);
  EXPECT_EQ(body.position(), held) << "out of the simulation";
  body.SetSimulated(true);
  Step();
  EXPECT_EQ(heard.collisionEnter, 3);
}

TEST_F(ContactCallbackTest, ResizingATouchingColliderKeepsItsContact) {
  FlatGround();
  GameObject* ball = Object("ball", {0, 0.5f});
  Body(ball);
  CircleCollider2D& circle = Circle(ball, 0.5f);
  ContactRecorder& heard = Recorder(ball);
  Step(10);
  // Changing the radius or friction of a touching collider must not end its contact; an exit and a
  // new enter would show as a second enter below.
  circle.SetRadius(0.52f);
  circle.SetFriction(0.8f);
  Step(5);
  EXPECT_EQ(heard.collisionEnter, 1);
  EXPECT_EQ(heard.collisionExit, 0);
  // Of the 10 + 5 steps the first delivers the enter and no stay, which leaves 14.
  EXPECT_EQ(heard.collisionStay, 14);  // every step after the first, when it began
}

TEST_F(ContactCallbackTest, TurningIntoATriggerSwapsCollisionForTriggerCallbacks) {
  FlatGround();
  GameObject* ball = Object("ball", {0, 0.5f});
  Rigidbody2D& body = Body(ball);
  // Without gravity the ball stays put once it is a trigger and the ground no longer holds it up.
  body.SetGravityScale(0);
  CircleCollider2D& circle = Circle(ball, 0.5f);
  ContactRecorder& heard = Recorder(ball);
  Step(3);
  ASSERT_EQ(heard.collisionEnter, 1);
  circle.SetIsTrigger(true);
  // The solid contact ends inside the call, while the trigger contact begins only with the next
  // step.
  EXPECT_EQ(heard.collisionExit, 1);
  Step();
  EXPECT_EQ(heard.triggerEnter, 1);
  EXPECT_EQ(heard.collisionEnter, 1);
}

// A trigger switched off while a kinematic piece is on its way is gone from the overlap test
// too; the next trigger along still fires.
TEST_F(ContactCallbackTest, KinematicPiecePassesATriggerSwitchedOffOnItsWay) {
  GameObject* first = Object("first", {3, 0});
  BoxCollider2D& firstBox = Box(first, {2, 2});
  firstBox.SetIsTrigger(true);
  GameObject* second = Object("second", {7, 0});
  Box(second, {2, 2}).SetIsTrigger(true);
  GameObject* mover = Object("mover", {0, 0});
  Rigidbody2D& body = Body(mover, RigidbodyType2D::Kinematic);
  Box(mover, {0.5f, 0.5f});
  ContactRecorder& heard = Recorder(mover);
  body.SetVelocity({5, 0});
  Step(5);
  // After 5 steps the mover is at 0.5 and its front at 0.75, still short of the first trigger,
  // which begins at 2. It is therefore switched off before any contact.
  ASSERT_EQ(heard.triggerEnter, 0);
  firstBox.SetEnabled(false);
  Step(100);
  // At 0.1 a step, 105 steps bring the mover to about 10.5, past the second trigger's far side at
  // 8.
  EXPECT_GT(body.position().x, 9.0f);
  EXPECT_EQ(heard.triggerEnter, 1);
  ASSERT_FALSE(heard.trail.empty());
  EXPECT_EQ(heard.trail.front(), "TE:second");
}

// A piece switched between kinematic and dynamic on its way (the car frozen and let go) meets
// every trigger along the road once, one added while it was dynamic too; another kinematic
// piece keeps the overlap index in use throughout.
TEST_F(ContactCallbackTest, PieceSwitchedBetweenKinematicAndDynamicMeetsEveryTriggerOnce) {
  // A kinematic body far from the road, with no part in any contact, that is there for the whole
  // test.
  Body(Object("parked", {0, -50}), RigidbodyType2D::Kinematic);
  Box(Object("first", {3, 0}), {2, 2}).SetIsTrigger(true);
  Box(Object("second", {9, 0}), {2, 2}).SetIsTrigger(true);
  GameObject* mover = Object("mover", {0, 0});
  Rigidbody2D& body = Body(mover, RigidbodyType2D::Kinematic);
  body.SetGravityScale(0);
  Box(mover, {0.5f, 0.5f});
  ContactRecorder& heard = Recorder(mover);
  body.SetVelocity({5, 0});
  Step(50);  // through the first, kinematic
  // After 50 steps the mover is at 5 and its back at 4.75, beyond the first trigger's end at 4, so
  // the type changes while nothing is touching.
  ASSERT_EQ(heard.triggerExit, 1);
  body.SetBodyType(RigidbodyType2D::Dynamic);
  Step(10);
  // The mover is at about 6 now and the new trigger begins at 14, so there is time to register it
  // before the mover becomes kinematic again.
  Box(Object("third", {15, 0}), {2, 2}).SetIsTrigger(true);
  Step(50);  // through the second, dynamic
  ASSERT_EQ(heard.triggerExit, 2);
  body.SetBodyType(RigidbodyType2D::Kinematic);
  Step(60);  // through the third, kinematic again
  EXPECT_GT(body.position().x, 16.5f);
  EXPECT_EQ(heard.triggerEnter, 3);
  EXPECT_EQ(heard.triggerExit, 3);
  std::vector<std::string> enters;
  // The trail also holds other events, so only the trigger enters are picked out. Comparing the
  // whole list checks the order and that none came twice.
  for (const std::string& event : heard.trail) {
    if (event.rfind("TE:", 0) == 0) enters.push_back(event);
  }
  EXPECT_EQ(enters, (std::vector<std::string>{"TE:first", "TE:second", "TE:third"}));
}

// Who hears a lasting contact nobody listened to is looked up again whenever listeners come or
// the collider moves to another body: a stay reaches a listener from the first delivery after it
// arrived, even one added by an earlier callback of the same step.
TEST_F(ContactCallbackTest, ListenersThatComeAndGoMidContactHearFromTheNextDelivery) {
  // Adds a recorder to `target` when something enters its trigger (delivered before stays).
  class AddsListener : public Component {
   public:
    GameObject* target = nullptr;
    ContactRecorder* added = nullptr;
    void OnTriggerEnter2D(Collider2D&) override {
      // Adds the recorder once; later enters leave it alone, so the counts stay with a single
      // listener.
      if (!added) added = &target->AddComponent<ContactRecorder>();
    }
  };
  enum class Change { AddOnBall, AddOnBodyObject, AddDuringTriggerEnter, MoveUnderOtherBody };
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"added on the collider's object", Change::AddOnBall},
      {"added on the body's object", Change::AddOnBodyObject},
      {"added by a trigger enter of the same step", Change::AddDuringTriggerEnter},
      {"collider moved under another body", Change::MoveUnderOtherBody},
  };
  for (const Case& c : cases) {
    GameObject* ground = FlatGround();
    const Collider2D& groundBox = *ground->GetComponent<BoxCollider2D>();
    GameObject* car = Object("car", {0, 0.5f});
    Body(car).SetGravityScale(0);
    GameObject* ball = Object("ball", {0, 0}, car);
    const CircleCollider2D& circle = Circle(ball, 0.5f);
    // Placed where the car is but without a collider, so it touches nothing until the ball is
    // moved to it.
    GameObject* other = Object("other", {0, 0.5f});
    Body(other).SetGravityScale(0);
    // The contact begins here with nobody listening, which is the state every case below starts
    // from.
    Step(3);
    ASSERT_TRUE(world().IsTouching(circle, groundBox)) << c.name;

    ContactRecorder* listener = nullptr;
    switch (c.change) {
      case Change::AddOnBall: listener = &Recorder(ball); break;
      case Change::AddOnBodyObject: listener = &Recorder(car); break;
      case Change::AddDuringTriggerEnter: {
        GameObject* zone = Object("zone", {0, 0.5f});
        Box(zone, {3, 3}).SetIsTrigger(true);
        auto& adds = ball->AddComponent<AddsListener>();
        adds.target = ball;
        Rigidbody2D& body = *car->GetComponent<Rigidbody2D>();
        // The body needs a speed for the velocity check to mean something; at rest, a velocity
        // with the wrong sign would pass too.
        body.SetVelocity({2, 0});
        Step();
        ASSERT_NE(adds.added, nullptr) << c.name;
        listener = adds.added;
        // Trigger enters are delivered before stays, so a recorder added by an enter still gets
        // the stay of the same step.
        EXPECT_EQ(listener->collisionStay, 1) << c.name << ": the stay of the step that added it";
        EXPECT_GT(body.velocity().x, 0.5f) << c.name;
        // Compared with the body's present velocity, not with the 2 that was set, since contact
        // with the ground may have slowed it.
        EXPECT_EQ(listener->lastStayVelocity, -body.velocity()) << c.name << ": the ground's velocity relative to it";
        break;
      }
      case Change::MoveUnderOtherBody: {
        listener = &Recorder(other);
        Step();
        // The recorder's body shares the ball's position but does not own its collider yet, so it
        // must hear nothing.
        EXPECT_EQ(listener->collisionStay, 0) << c.name << ": not its collider yet";
        ball->SetParent(other, true);
        Step();  // its fixtures are rebuilt on the new body
        break;
      }
    }
    // The cases arrive here with different counts, so only the growth over the next four steps is
    // compared.
    const int before = listener->collisionStay;
    Step(4);
    EXPECT_EQ(listener->collisionStay - before, 4) << c.name << ": one stay per step";
    // Left out for the moved collider, because its fixtures are rebuilt on another body and a
    // fresh enter is allowed there.
    if (c.change != Change::MoveUnderOtherBody) {
      EXPECT_EQ(listener->collisionEnter, 0) << c.name << ": the contact began before it came";
    }
    runtime.Destroy(ground);
    runtime.Destroy(car);
    runtime.Destroy(other);
    Step();
  }
}

TEST_F(ContactCallbackTest, PolygonWithTooFewPointsIsRefusedAndStaysOut) {
  GameObject* plate = Object("plate", {0, 0});
  auto& polygon = plate->AddComponent<PolygonCollider2D>();
  EXPECT_TRUE(polygon.hasShape()) << "the default outline is a unit square";
  // The refused outline also removes the default square; a collider that kept its old shape would
  // still hold the ball.
  polygon.SetPoints({{-5, 0}, {5, 0}});
  EXPECT_FALSE(polygon.hasShape());
  EXPECT_TRUE(Logged("needs at least 3 points"));
  GameObject* ball = Object("ball", {0, 1});
  Rigidbody2D& body = Body(ball);
  Circle(ball, 0.25f);
  Step(60);
  // The ball starts at 1 and must fall right through the plate's place at 0.
  EXPECT_LT(body.position().y, -1.0f);
}

}  // namespace
}  // namespace orvane::platform::testing
