/*
 * Pins down how a 2D body answers forces, drag, moves, teleports, freezing, type changes and
 * deactivation. Most tests set up a body through the fixture, give it a command, run a known
 * number of 0.02 s steps and compare with a value worked out by hand. Forces wait for the next
 * step while impulses change the velocity at once, so the order of command, step and check
 * matters. One component drives bodies from FixedUpdate, and a frame rate test builds its own
 * runtime for each run to show that the outcome depends on the steps alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Mathf.h"
#include "platform/core/Rotation.h"

namespace orvane::platform::testing {
namespace {

using RigidbodyMotionTest = PhysicsFixture;

// Drives a body through MovePosition / MoveRotation from FixedUpdate, as platforms do.
class MoveDriver : public Component {
 public:
  // Must be set before the first fixed step in which velocity or spinPerStep is not zero, because
  // FixedUpdate uses it without a check.
  Rigidbody2D* body = nullptr;
  Vector2 start{0, 0};
  Vector2 velocity{0, 0};
  float spinPerStep = 0;
  // Goes on counting while velocity is zero, so a velocity set later would aim at a target as if
  // the body had been moving since the first step.
  int steps = 0;
  void FixedUpdate() override {
    ++steps;
    // The target is worked out from the start and not from the current position, so errors do not
    // add up: at 1 m/s the 25th step aims at x = 0.5 and the 50th at x = 1. A zero velocity asks
    // for no move at all.
    if (velocity != Vector2(0, 0)) body->MovePosition(start + velocity * (0.02f * static_cast<float>(steps)));
    if (spinPerStep != 0) body->MoveRotation(body->rotation() + spinPerStep);
  }
};

TEST_F(RigidbodyMotionTest, ForceActsDuringTheNextStepOnlyAndImpulseAtOnce) {
  const float masses[] = {1.0f, 2.0f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    const float m = masses[i];
    Rigidbody2D& body = FloatingBox("box" + std::to_string(i), {static_cast<float>(i) * 5, 10});
    body.SetMass(m);
    body.AddForce({10, 0});
    EXPECT_EQ(body.velocity().x, 0) << "a force waits for the step";
    Step();
    // A force changes the velocity by F * h / m: 0.2 for mass 1, 0.1 for mass 2 and 0.4 for mass
    // 0.5.
    EXPECT_NEAR(body.velocity().x, 10 * h / m, 1e-5f) << m;
    Step();
    EXPECT_NEAR(body.velocity().x, 10 * h / m, 1e-5f) << "the force was cleared after one step";
    body.AddForce({0, 4}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().y, 4 / m, 1e-5f) << "an impulse is readable at once";
  }
}

TEST_F(RigidbodyMotionTest, ForceFromOneFrameReachesOnlyTheFirstOfSeveralSteps) {
  Rigidbody2D& body = FloatingBox("box", {0, 10});
  body.AddForce({5, 0});
  runtime.Frame(0.04);  // two fixed steps in one frame
  EXPECT_EQ(world().stepCount(), 2u);
  // Had the force acted in both steps, the speed would be 0.2 instead of 0.1.
  EXPECT_NEAR(body.velocity().x, 5 * h, 1e-6f);
}

// Each step divides the velocity by 1 + drag * h. With drag 1 that is 10 / 1.02 = 9.8039 after one
// step, and with drag 0.1 the divisor is 1.002.
TEST_F(RigidbodyMotionTest, DragDividesVelocityEveryStep) {
  struct Case {
    float drag;
    int steps;
    float expected;
  };
  const Case cases[] = {
      {1.0f, 1, 9.8039f},
      {1.0f, 2, 10.0f / (1.02f * 1.02f)},
      {0.1f, 50, 10.0f / std::pow(1.002f, 50.0f)},
      {0.0f, 10, 10.0f},
  };
  for (const Case& c : cases) {
    Rigidbody2D& body = FloatingBox("box", {0, 10});
    body.SetDrag(c.drag);
    body.SetVelocity({10, 0});
    Step(c.steps);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-3f) << c.drag << " x" << c.steps;
    // Each case puts its box at the same place, so the old one has to go before the next is made.
    runtime.Destroy(&body.gameObject());
    Step();
  }
}

TEST_F(RigidbodyMotionTest, AngularVelocityAndTorqueAreReportedInDegrees) {
  Rigidbody2D& body = FloatingBox("wheel", {0, 10});
  body.SetInertia(2);
  body.AddTorque(1, ForceMode2D::Impulse);
  EXPECT_NEAR(body.angularVelocity(), 0.5f * Mathf::RAD2DEG, 1e-3f);  // T / I radians per second

  body.SetAngularVelocity(0);
  body.AddTorque(3, ForceMode2D::Force);
  EXPECT_EQ(body.angularVelocity(), 0);
  Step();
  // The torque waits for the step and then adds 3 * 0.02 / 2 = 0.03 radians per second, about 1.72
  // degrees per second.
  EXPECT_NEAR(body.angularVelocity(), 3 * h / 2 * Mathf::RAD2DEG, 1e-3f);  // T * h / I

  body.SetAngularVelocity(90);
  const float before = body.rotation();
  Step(50);
  EXPECT_NEAR(body.angularVelocity(), 90, 1e-3f);
  EXPECT_NEAR(body.rotation() - before, 90, 0.01f);
}

TEST_F(RigidbodyMotionTest, RotationAccumulatesWhileTheTransformReadsWrapped) {
  Rigidbody2D& spun = FloatingBox("spun", {0, 10});
  // One second at this speed gives 725 = 2 * 360 + 5 degrees: the body keeps the full turns, while
  // the transform shows only the 5. The driven body gets there with 50 steps of 14.5.
  spun.SetAngularVelocity(725);

  // The same two turns and 5 degrees through move-to steps on a kinematic body.
  Rigidbody2D& moved = FloatingBox("moved", {10, 10});
  moved.SetBodyType(RigidbodyType2D::Kinematic);
  auto& driver = moved.gameObject().AddComponent<MoveDriver>();
  driver.body = &moved;
  driver.spinPerStep = 14.5f;

  Step(50);
  EXPECT_NEAR(spun.rotation(), 725, 0.02f);
  EXPECT_NEAR(spun.transform().eulerAngles().z, 5, 0.02f);
  EXPECT_NEAR(moved.rotation(), 725, 0.02f);
  EXPECT_NEAR(moved.transform().eulerAngles().z, 5, 0.02f);
  EXPECT_EQ(moved.angularVelocity(), 0) << "the move velocity lasts one step";
}

TEST_F(RigidbodyMotionTest, FrozenAxesHoldThePoseAndReadZero) {
  struct Case {
    RigidbodyConstraints2D constraints;
    bool xHeld, yHeld, angleHeld;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::FreezeAll, true, true, true},
      {RigidbodyConstraints2D::FreezePositionX, true, false, false},
      {RigidbodyConstraints2D::FreezePositionY, false, true, false},
      {RigidbodyConstraints2D::FreezeRotation, false, false, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    GameObject* o = Object("frozen" + std::to_string(index), {static_cast<float>(index) * 10, 20});
    Rigidbody2D& body = Body(o);
    Box(o, {1, 1});
    body.SetConstraints(c.constraints);
    body.AddForce({30, 0}, ForceMode2D::Impulse);
    body.AddForce({0, 50});
    body.AddTorque(5, ForceMode2D::Impulse);
    Step(25);
    const Vector2 p = body.position();
    // Works in both directions: a held axis must equal its start exactly, and a free axis must
    // have left it. That is why the body is pushed along x, along y and in rotation in each case.
    EXPECT_EQ(p.x == static_cast<float>(index) * 10, c.xHeld) << index;
    EXPECT_EQ(p.y == 20.0f, c.yHeld) << index;
    EXPECT_EQ(body.rotation() == 0.0f, c.angleHeld) << index;
    if (c.xHeld) {
      EXPECT_EQ(body.velocity().x, 0);
    }
    if (c.yHeld) {
      EXPECT_EQ(body.velocity().y, 0);
    }
    if (c.angleHeld) {
      EXPECT_EQ(body.angularVelocity(), 0);
    }
    ++index;
  }
}

TEST_F(RigidbodyMotionTest, FrozenBodyIsSolidForOthersAndScriptsMayStillPlaceIt) {
  GameObject* block = Object("block", {0, 0});
  Rigidbody2D& frozen = Body(block);
  Box(block, {2, 1});
  frozen.SetConstraints(RigidbodyConstraints2D::FreezeAll);

  GameObject* ball = Object("ball", {0, 3});
  Rigidbody2D& falling = Body(ball);
  Circle(ball, 0.25f);
  Step(100);
  // The block's top is at 0.5, so the ball's centre comes to rest one radius above it, at 0.75.
  EXPECT_NEAR(falling.position().y, 0.5f + 0.25f, 0.02f) << "the ball rests on the frozen block";
  EXPECT_EQ(frozen.position(), Vector2(0, 0));
  EXPECT_EQ(frozen.rotation(), 0);

  frozen.SetPosition({5, 1});
  Step(10);
  EXPECT_EQ(frozen.position(), Vector2(5, 1)) << "the new pose is held";
}

TEST_F(RigidbodyMotionTest, SwitchingTypeKeepsVelocityExceptToStatic) {
  Rigidbody2D& body = FloatingBox("box", {0, 10});
  body.SetVelocity({3, 1});
  body.SetGravityScale(1);

  body.SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(body.velocity(), Vector2(3, 1));
  EXPECT_TRUE(body.isKinematic());
  Step();
  EXPECT_EQ(body.velocity(), Vector2(3, 1)) << "no gravity on a kinematic body";
  EXPECT_NEAR(body.position().x, 3 * h, 1e-5f);

  // Two forces must vanish here, this one because the body is kinematic and the later one because
  // of the type switch. Either of them, if kept, would add 50 * 0.02 = 1 to the x velocity of 3.
  body.AddForce({50, 0});  // ignored while kinematic
  body.SetIsKinematic(false);
  EXPECT_EQ(body.bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(body.velocity(), Vector2(3, 1));
  body.SetGravityScale(0);
  body.AddForce({50, 0});
  body.SetBodyType(RigidbodyType2D::Kinematic);  // a switch clears what was pending
  body.SetBodyType(RigidbodyType2D::Dynamic);
  Step();
  EXPECT_NEAR(body.velocity().x, 3, 1e-5f);

  body.SetBodyType(RigidbodyType2D::Static);
  EXPECT_EQ(body.velocity(), Vector2(0, 0));
  const Vector2 held = body.position();
  Step(5);
  EXPECT_EQ(body.position(), held);
}

TEST_F(RigidbodyMotionTest, KinematicMovePositionCarriesWhatRestsOnIt) {
  GameObject* platformObject = Object("platform", {0, 0});
  Rigidbody2D& platform = Body(platformObject, RigidbodyType2D::Kinematic);
  Box(platformObject, {6, 0.5f});
  // The platform's top is at 0.25 and the crate's half height is 0.5, so it starts 0.01 above
  // contact and the 20 steps let it settle before the drive begins.
  GameObject* crateObject = Object("crate", {0, 0.76f});
  Rigidbody2D& crate = Body(crateObject);
  Box(crateObject, {1, 1});
  Step(20);

  auto& driver = platformObject->AddComponent<MoveDriver>();
  driver.body = &platform;
  driver.velocity = Vector2(1, 0);
  Step(25);  // the crate slips while the platform starts, then holds on
  const float crateMid = crate.position().x;
  Step(25);
  EXPECT_NEAR(platform.position().x, 1.0f, 1e-4f) << "each step lands on its target";
  EXPECT_NEAR(platform.position().y, 0.0f, 1e-5f);
  EXPECT_EQ(platform.velocity(), Vector2(0, 0)) << "the previous velocity is back after the step";
  // Only the second half second is measured, when the crate has already caught up: 25 steps at 1
  // m/s make 0.5 m.
  EXPECT_NEAR(crate.position().x - crateMid, 0.5f, 0.01f) << "the crate rides along";

  // A teleport moves the platform under the crate without carrying it.
  driver.velocity = Vector2(0, 0);
  // The driver now asks for no moves, and the crate gets a second to come to rest, so drift left
  // over from the ride is not taken for carrying.
  Step(50);
  const float crateBefore = crate.position().x;
  // The platform is 6 wide, so after a jump of 1 it is still under the crate, and the crate's x
  // shows only whether it was dragged along.
  platform.SetPosition(platform.position() + Vector2(1, 0));
  Step(5);
  EXPECT_NEAR(crate.position().x, crateBefore, 0.005f);
}

TEST_F(RigidbodyMotionTest, MovePositionOnADynamicBodyIgnoresGravityAndDragForThatStep) {
  Rigidbody2D& body = FloatingBox("box", {0, 10});
  body.SetGravityScale(1);
  body.SetDrag(1);
  body.SetVelocity({0, -2});
  body.MovePosition({0.5f, 10.25f});
  Step();
  EXPECT_NEAR(body.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(body.position().y, 10.25f, 1e-4f);
  EXPECT_EQ(body.velocity(), Vector2(0, -2));
  EXPECT_EQ(body.gravityScale(), 1);
  Step();
  // Gravity is added first and drag divides the result: (-2 - 0.1962) / 1.02 is about -2.153.
  EXPECT_NEAR(body.velocity().y, (-2 - 9.81f * h) / (1 + h), 1e-4f) << "gravity and drag are back";
}

TEST_F(RigidbodyMotionTest, SettingTheTransformTeleportsTheBody) {
  Rigidbody2D& body = FloatingBox("box", {0, 10});
  body.transform().SetPosition({5, 7, 2});
  Step();
  EXPECT_EQ(body.position(), Vector2(5, 7));
  EXPECT_EQ(body.transform().position().z, 2) << "z stays as set";

  body.SetAngularVelocity(0);
  body.SetRotation(370);
  body.transform().SetRotation(Rotation::FromAngleZ(30));
  Step();
  // An angle of 30 read from the transform could mean 30, 390 or 750; 390 is closest to the 370
  // the body had, so the turn count is kept.
  EXPECT_NEAR(body.rotation(), 390, 1e-3f) << "the nearest turn to the accumulated angle";

  // Moving a parent moves the body with it.
  GameObject* container = Object("container", {0, 0});
  GameObject* child = Object("child", {1, 1}, container);
  Rigidbody2D& inner = Body(child);
  Box(child, {1, 1});
  inner.SetGravityScale(0);
  Step();
  container->transform().SetPosition({10, 0, 0});
  Step();
  EXPECT_NEAR(inner.position().x, 11, 1e-5f);
  EXPECT_NEAR(inner.position().y, 1, 1e-5f);

  body.SetPosition({-3, 4});
  // There is no step between the setter and this check, and z keeps the 2 set earlier.
  EXPECT_EQ(body.transform().position(), Vector3(-3, 4, 2)) << "the body's own setter writes the transform at once";
}

// After each step the body's pose is written to its transform in world terms, whatever holds
// its object: nothing, a few turned parents, or a chain of parents too long to keep.
TEST_F(RigidbodyMotionTest, PoseIsWrittenBackUnderAnyParentChain) {
  for (int depth : {0, 2, 10}) {
    SCOPED_TRACE(depth);
    GameObject* parent = nullptr;
    std::vector<GameObject*> chain;
    for (int i = 0; i < depth; ++i) {
      // The fixture places objects in world terms, so the holders all sit at the same point, but
      // their local turns of 7 degrees add up: ten of them turn the spinner's parent by 70
      // degrees.
      parent = Object("holder" + std::to_string(i), {0.5f, 0.25f}, parent);
      parent->transform().SetLocalRotation(Rotation::FromAngleZ(7.0f));
      chain.push_back(parent);
    }
    GameObject* o = Object("spinner", {1, 2}, parent);
    o->transform().SetLocalPosition(Vector3(o->transform().localPosition().x, o->transform().localPosition().y, 3));
    const float z = o->transform().position().z;
    Rigidbody2D& body = Body(o);
    Box(o, {0.5f, 0.5f});
    body.SetAngularVelocity(90);
    body.SetVelocity({2, 0});
    for (int i = 0; i < 30; ++i) {
      Step();
      const Vector3 p = o->transform().position();
      ASSERT_NEAR(p.x, body.position().x, 1e-4f) << "step " << i;
      ASSERT_NEAR(p.y, body.position().y, 1e-4f) << "step " << i;
      EXPECT_NEAR(p.z, z, 1e-4f) << "step " << i;
      // Compares the angles modulo a full turn, since the transform reads wrapped while the body's
      // angle accumulates.
      EXPECT_NEAR(Mathf::DeltaAngle(Rotation::AngleZ(o->transform().rotation()), body.rotation()), 0, 1e-2f)
          << "step " << i;
    }
    // The front of the chain is the outermost holder, with the spinner below it; at depth 0 there
    // is no holder and the spinner itself is destroyed.
    runtime.Destroy(chain.empty() ? o : chain.front());
    Step();
  }
}

TEST_F(RigidbodyMotionTest, ReactivatedBodyComesBackWithItsMotion) {
  Rigidbody2D& body = FloatingBox("box", {0, 10});
  body.SetVelocity({2, 0});
  // One second at 400 degrees per second goes past a full turn, so a body restored from a wrapped
  // angle would come back at 40 and fail the check.
  body.SetAngularVelocity(400);
  Step(50);
  const float turned = body.rotation();
  body.gameObject().SetActive(false);
  EXPECT_EQ(world().bodyCount(), 0u);
  Step(10);
  body.gameObject().SetActive(true);
  EXPECT_EQ(body.velocity(), Vector2(2, 0));
  EXPECT_NEAR(body.rotation(), turned, 1e-3f) << "the accumulated angle survives";
  Step(50);
  // Two active seconds at 2 m/s make 4 m; the ten steps spent inactive must add nothing.
  EXPECT_NEAR(body.position().x, 4, 1e-3f);
}

TEST_F(RigidbodyMotionTest, MassStaysAsSetWhileCollidersShapeCentreAndInertia) {
  GameObject* o = Object("body", {0, 10});
  Rigidbody2D& body = Body(o);
  body.SetGravityScale(0);
  BoxCollider2D& box = Box(o, {1, 1}, {1, 0});
  box.SetDensity(5);
  // A 1 by 1 box of density 5 would weigh 5, but the mass stays 1 until automatic mass is switched
  // on.
  EXPECT_EQ(body.mass(), 1);
  EXPECT_NEAR(body.centerOfMass().x, 1, 1e-5f);
  EXPECT_NEAR(body.inertia(), 1.0f / 6.0f, 1e-5f);  // m (w² + h²) / 12

  body.SetUseAutoMass(true);
  EXPECT_NEAR(body.mass(), 5, 1e-4f);
  body.SetUseAutoMass(false);

  body.SetCenterOfMass({0, 0});
  Circle(o, 0.5f, {-3, 0});
  EXPECT_EQ(body.centerOfMass(), Vector2(0, 0)) << "a set centre stays when colliders change";
  body.ResetCenterOfMass();
  // The centre now lies between the box at x = 1 and the circle at x = -3.
  EXPECT_LT(body.centerOfMass().x, 1.0f);
  EXPECT_GT(body.centerOfMass().x, -3.0f);

  // Torque from a push off the centre turns the body about its centre of mass.
  body.SetCenterOfMass({0, 0});
  body.SetInertia(1);
  // The push acts 1 m to the right of the centre, so its torque is 1 * 2 = 2, which with inertia 1
  // gives 2 radians per second. The point 1 m out then moves at 2 from the body plus 2 from the
  // spin, which makes 4.
  body.AddForceAtPosition({0, 2}, body.worldCenterOfMass() + Vector2(1, 0), ForceMode2D::Impulse);
  EXPECT_NEAR(body.velocity().y, 2, 1e-5f);
  EXPECT_NEAR(body.angularVelocity(), 2 * Mathf::RAD2DEG, 1e-3f);
  const Vector2 rim = body.GetPointVelocity(body.worldCenterOfMass() + Vector2(1, 0));
  EXPECT_NEAR(rim.y, 4, 1e-4f);
}

// Physics moves only in fixed steps: the display rate must not change the outcome.
TEST(RigidbodyFrameRateTest, SameStepsGiveTheSameMotionAtAnyFrameRate) {
  // Builds the same bumpy ground and rolling ball in a new runtime for each rate, so no state
  // passes from one run to the next.
  auto run = [](int framesPerSecond) {
    Runtime runtime;
    runtime.log().SetEnabled(false);
    runtime.Frame(0);
    GameObject* ground = runtime.CreateObject("ground");
    std::vector<Vector2> points;
    for (int i = 0; i <= 60; ++i) points.emplace_back(30.0f - static_cast<float>(i) * 0.5f, 0.3f * std::sin(static_cast<float>(i)));
    ground->AddComponent<EdgeCollider2D>().SetPoints(points);
    GameObject* ball = runtime.CreateObject("ball");
    ball->transform().SetPosition({0.5f, 1, 0});
    auto& body = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>().SetRadius(0.4f);
    body.SetVelocity({4, 0});
    const double frame = 1.0 / framesPerSecond;
    while (runtime.Get<PhysicsWorld>().stepCount() < 100) runtime.Frame(frame);
    // Two seconds are 60 frames at 30 per second and 288 at 144. A frame at 30 per second can run
    // two steps, so the loop could overshoot if the clock drifted.
    EXPECT_EQ(runtime.Get<PhysicsWorld>().stepCount(), 100u) << framesPerSecond;  // 2 s divides evenly
    return std::pair(body.position(), body.rotation());
  };
  const auto at60 = run(60);
  for (int fps : {30, 50, 144}) {
    const auto other = run(fps);
    // The comparison is exact, as the same steps in the same order must give the same bits.
    EXPECT_EQ(other.first, at60.first) << fps;
    EXPECT_EQ(other.second, at60.second) << fps;
  }
}

TEST_F(RigidbodyMotionTest, BadInputIsRefusedWithAnError) {
  Rigidbody2D& body = FloatingBox("box", {0, 10});
  body.AddForce({std::nanf(""), 0});
  body.SetPosition({INFINITY, 0});
  Step();
  // Gravity is off for this box, so an exact match shows that neither the NaN force nor the
  // infinite position reached the body.
  EXPECT_EQ(body.position(), Vector2(0, 10));
  EXPECT_TRUE(Logged("force must be finite"));
  EXPECT_TRUE(Logged("position must be finite"));
}

}  // namespace
}  // namespace orvane::platform::testing
