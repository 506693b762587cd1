/*
 * Checks a light 3D debris piece that moves by its own velocity but lands on the 2D physics world.
 * The tests build floors and shelves from 2D colliders, drop a piece above them, advance the fixed
 * step and compare the resting height with ground height plus the piece's radius. Static and
 * kinematic colliders count as ground and dynamic bodies do not, also when the ground changes
 * after the piece has settled or while it is falling. Explosion and torque tests read the
 * velocities directly after an impulse, before a step has run.
 */
#include "platform/physics/DebrisBody3D.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Rotation.h"

namespace orvane::platform::testing {
namespace {

using DebrisBody3DTest = PhysicsFixture;

TEST_F(DebrisBody3DTest, ImpulseAtOnceThenFallsBouncesAndSleeps) {
  GameObject* o = runtime.CreateObject("shard");
  o->transform().SetPosition({0, 2, 0});
  auto& piece = o->AddComponent<DebrisBody3D>();
  piece.SetMass(2);
  piece.SetGroundHeight(0);
  // An impulse divides by the mass and shows at once: {2, 4, -1} / 2 gives {1, 2, -0.5}.
  piece.AddForce({2, 4, -1}, ForceMode3D::Impulse);
  EXPECT_EQ(piece.velocity(), Vector3(1, 2, -0.5f));
  piece.AddForce({0, 0, 10});  // a force waits for the step
  EXPECT_EQ(piece.velocity().z, -0.5f);
  Step();
  // The waiting force adds 10 * 0.02 / 2 = 0.1, so z goes from -0.5 to -0.4, while gravity takes
  // 0.196 off y.
  EXPECT_NEAR(piece.velocity().z, -0.5f + 10 * h / 2, 1e-5f);
  EXPECT_NEAR(piece.velocity().y, 2 - 9.81f * h, 1e-5f);

  float lowest = 10;
  bool bounced = false;
  float previousVy = piece.velocity().y;
  for (int i = 0; i < 300 && !piece.IsSleeping(); ++i) {
    Step();
    lowest = std::min(lowest, o->transform().position().y);
    // A bounce is a step that begins falling and ends rising. The limit of -1 leaves out the small
    // hops just before sleep, where one step of gravity is large next to the speed itself.
    if (previousVy < -1 && piece.velocity().y > 0) {
      bounced = true;
      // The tolerance of 0.25 leaves room for the gravity of one step, 9.81 * 0.02 = 0.196, which
      // may or may not be part of the speed seen after the bounce.
      EXPECT_NEAR(piece.velocity().y, -previousVy * piece.bounciness(), 0.25f);
    }
    previousVy = piece.velocity().y;
  }
  EXPECT_TRUE(bounced);
  EXPECT_GE(lowest, piece.radius() - 1e-5f) << "never below the ground";
  EXPECT_TRUE(piece.IsSleeping());
  const Vector3 rest = o->transform().position();
  Step(10);
  // Exact equality is intended: a sleeping piece must not creep at all.
  EXPECT_EQ(o->transform().position(), rest);
  piece.AddForce({0, 3, 0}, ForceMode3D::Impulse);
  EXPECT_FALSE(piece.IsSleeping());
  Step();
  EXPECT_GT(o->transform().position().y, rest.y);
}

TEST_F(DebrisBody3DTest, LandsOnTheSolidTrackBelowAndIgnoresMovingBodies) {
  GameObject* track = Object("track", {0, -1});
  track->AddComponent<EdgeCollider2D>().SetPoints({{10, 0}, {-10, 0}});
  GameObject* ball = Object("ball", {0, 0.5f});
  Rigidbody2D& body = Body(ball);
  // Without gravity the ball stays at y = 0.5, right in the path from y = 2 down to the track at y
  // = -1, so the piece has to pass through it.
  body.SetGravityScale(0);
  Circle(ball, 0.3f);

  GameObject* o = runtime.CreateObject("splinter");
  o->transform().SetPosition({0, 2, 1});
  auto& piece = o->AddComponent<DebrisBody3D>();
  Step(200);
  EXPECT_NEAR(o->transform().position().y, -1 + piece.radius(), 1e-3f);
  // The track is found by x and y alone, so a piece at z = 1 lands on it as well and keeps its
  // depth.
  EXPECT_EQ(o->transform().position().z, 1);
}

// The piece rests on a shelf above a floor; then the shelf changes under it, and the piece must
// find what is below it now.
TEST_F(DebrisBody3DTest, FollowsTheTrackBelowWhenItChanges) {
  struct Case {
    const char* name;
    float restY;  // ground under the piece afterwards
    void (*change)(GameObject& shelf, Rigidbody2D* shelfBody);
    bool shelfHasBody;
    RigidbodyType2D type;
  };
  const Case cases[] = {
      {"shelf switched off", 0, [](GameObject& shelf, Rigidbody2D*) { shelf.SetActive(false); }, false,
       RigidbodyType2D::Static},
      {"static shelf placed lower by code", 1,
       [](GameObject&, Rigidbody2D* body) { body->SetPosition({0, 1}); }, true, RigidbodyType2D::Static},
      {"static shelf taken out of the simulation", 0, [](GameObject&, Rigidbody2D* body) { body->SetSimulated(false); },
       true, RigidbodyType2D::Static},
      {"kinematic shelf slid away", 0,
       [](GameObject&, Rigidbody2D* body) { body->SetVelocity({40, 0}); }, true, RigidbodyType2D::Kinematic},
      {"kinematic shelf turned dynamic (moving bodies are no ground)", 0,
       [](GameObject&, Rigidbody2D* body) {
         body->SetBodyType(RigidbodyType2D::Dynamic);
         // With gravity off the shelf stays at y = 2, so the piece drops because the body type
         // changed and not because its support fell away.
         body->SetGravityScale(0);
       },
       true, RigidbodyType2D::Kinematic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* floor = Object(std::string("floor ") + c.name, {0, 0});
    floor->AddComponent<EdgeCollider2D>().SetPoints({{10, 0}, {-10, 0}});
    GameObject* shelf = Object(std::string("shelf ") + c.name, {0, 2});
    Rigidbody2D* shelfBody = c.shelfHasBody ? &Body(shelf, c.type) : nullptr;
    // The offset puts the top of the box at the object's own y: centre 2 - 0.1, half height 0.1,
    // top at 2. The sliding case moves it 0.8 per step, so its 2 m width has left x = 0 after two
    // steps.
    Box(shelf, {2, 0.2f}, {0, -0.1f});
    GameObject* o = runtime.CreateObject(std::string("chip ") + c.name);
    o->transform().SetPosition({0, 3, 0});
    auto& piece = o->AddComponent<DebrisBody3D>();
    Step(100);
    ASSERT_NEAR(o->transform().position().y, 2 + piece.radius(), 1e-3f);
    c.change(*shelf, shelfBody);
    piece.WakeUp();  // it has gone to sleep on the shelf
    Step(150);
    EXPECT_NEAR(o->transform().position().y, c.restY + piece.radius(), 1e-3f);
    runtime.Destroy(floor);
    runtime.Destroy(shelf);
    runtime.Destroy(o);
    Step();
  }
}

// A shelf made while the piece falls (after it has probed the track below) catches it, unless
// its body is a moving one.
TEST_F(DebrisBody3DTest, LandsOnAShelfMadeWhileItFalls) {
  struct Case {
    const char* name;
    bool hasBody;
    RigidbodyType2D type;
    float restY;
  };
  const Case cases[] = {
      {"static shelf", false, RigidbodyType2D::Static, 5},
      {"kinematic shelf", true, RigidbodyType2D::Kinematic, 5},
      {"dynamic shelf", true, RigidbodyType2D::Dynamic, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* floor = Object(std::string("floor ") + c.name, {0, 0});
    floor->AddComponent<EdgeCollider2D>().SetPoints({{10, 0}, {-10, 0}});
    GameObject* o = runtime.CreateObject(std::string("chip ") + c.name);
    o->transform().SetPosition({0, 10, 0});
    auto& piece = o->AddComponent<DebrisBody3D>();
    Step(20);
    // After 0.4 s the piece has fallen only about 0.8 m, so it is still well above the shelf that
    // is about to appear at y = 5.
    ASSERT_GT(o->transform().position().y, 8.0f);
    GameObject* shelf = Object(std::string("shelf ") + c.name, {0, 5});
    if (c.hasBody) Body(shelf, c.type).SetGravityScale(0);
    Box(shelf, {2, 0.2f}, {0, -0.1f});
    Step(200);
    EXPECT_NEAR(o->transform().position().y, c.restY + piece.radius(), 1e-3f);
    runtime.Destroy(floor);
    runtime.Destroy(shelf);
    runtime.Destroy(o);
    Step();
  }
}

TEST_F(DebrisBody3DTest, ExplosionPushesOutwardWithLinearFalloff) {
  struct Case {
    Vector3 position;
    Vector3 expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {5, 0, 0}},   // half the radius away: half the force
      {{0, -1.5f, 0}, {0, -2.5f, 0}},
      {{3, 0, 0}, {0, 0, 0}},   // outside the radius
  };
  for (const Case& c : cases) {
    GameObject* o = runtime.CreateObject("piece");
    o->transform().SetPosition(c.position);
    auto& piece = o->AddComponent<DebrisBody3D>();
    // The strength drops linearly with distance: 10 * (1 - 1 / 2) = 5 at distance 1, and 10 * (1 -
    // 1.5 / 2) = 2.5 at distance 1.5.
    piece.AddExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode3D::Impulse);
    EXPECT_NEAR(glm::distance(piece.velocity(), c.expected), 0, 1e-5f);
  }
}

TEST_F(DebrisBody3DTest, TorqueImpulseSpinsUpToTheLimit) {
  GameObject* o = runtime.CreateObject("piece");
  o->transform().SetPosition({0, 5, 0});
  auto& piece = o->AddComponent<DebrisBody3D>();
  piece.SetUseGravity(false);
  piece.SetInertia(1);
  piece.AddTorque({0, 0, 0.5f}, ForceMode3D::Impulse);
  EXPECT_NEAR(piece.angularVelocity().z, 0.5f * 57.29578f, 1e-3f);
  piece.AddTorque({0, 0, 100}, ForceMode3D::Impulse);
  // Another 100 rad/s would be about 5730 degrees per second, so the length of the angular
  // velocity is cut to the maximum.
  EXPECT_NEAR(glm::length(piece.angularVelocity()), piece.maxAngularVelocity(), 1e-2f);
  // With drag off the spin stays constant, and the angle after ten steps is simply the speed times
  // 0.2 s.
  piece.SetAngularDrag(0);
  Step(10);
  EXPECT_NEAR(Rotation::AngleZ(o->transform().rotation()), piece.maxAngularVelocity() * 10 * h, 0.05f);
}

}  // namespace
}  // namespace orvane::platform::testing
