/*
 * Exercises what a car meets on a track, from roof contact and getting stuck to pickups, breakable
 * pieces, moving platforms and effects, by stepping a simulated world and reading the state
 * afterwards. A test loads a small track or builds its objects by hand, starts the part if it
 * needs starting, then advances in steps of 0.02 s, so step counts stand for exact times. Events
 * are counted by handlers that write to local variables. The table tests that need physics or a
 * clock build a new world for each case, so nothing carries over from one case to the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/DebrisBody3D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "race/Box.h"
#include "race/CarRotater.h"
#include "race/CarStuckDetector.h"
#include "race/CarTopPart.h"
#include "race/CheckPoint.h"
#include "race/EndGameMultiplier.h"
#include "race/ExplodeParticle.h"
#include "race/Gold.h"
#include "race/Key.h"
#include "race/Mover.h"
#include "race/Rotater.h"
#include "race/Spinner.h"
#include "race/TriggerParticle.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using TrackObjectsTest = RaceFixture;

// ---- roof sensor ----------------------------------------------------------------------------------

TEST_F(TrackObjectsTest, RollIsBroughtIntoZeroTo360) {
  // The upper end belongs to the range: 720 comes back as 360, not 0. A roll more than a full turn
  // below zero needs several turns added, as in -390 + 720 = 330.
  const std::pair<float, float> cases[] = {{-30, 330}, {0, 0}, {370, 10}, {-390, 330}, {720, 360}, {359.5f, 359.5f}};
  for (const auto& [in, out] : cases) EXPECT_FLOAT_EQ(CarTopPart::NormalizeRoll(in), out) << in;
  // Both limits are exclusive, so 100 and 250 themselves are not upside down. Negative rolls are
  // judged by their place in the full circle: -150 counts as 210 and lies inside, -30 counts as
  // 330 and lies outside.
  EXPECT_FALSE(CarTopPart::IsUpsideDown(100.0f));
  EXPECT_TRUE(CarTopPart::IsUpsideDown(100.5f));
  EXPECT_FALSE(CarTopPart::IsUpsideDown(250.0f));
  EXPECT_FALSE(CarTopPart::IsUpsideDown(-30.0f));
  EXPECT_TRUE(CarTopPart::IsUpsideDown(-150.0f));
}

TEST_F(TrackObjectsTest, RoofSensorExplodesAnUpsideDownCarOnPlainGround) {
  struct Case {
    float roll;
    std::string tag;
    bool explodes;
  };
  const Case cases[] = {
      {100.0f, "Untagged", false}, {100.5f, "Untagged", true}, {180.0f, "Untagged", true},
      {250.0f, "Untagged", false}, {-30.0f, "Untagged", false}, {180.0f, "Obstacle", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.roll) + " " + c.tag);
    RaceWorld f;
    // Without gravity the car keeps its place and roll, so the block stays within the sensor
    // during the steps below.
    f.world().SetGravity({0, 0});
    const Vector2 at(0, 10);
    Car& car = f.MakeCar(at, c.roll);
    car.StartCar();
    // A small block inside the roof sensor, just above the roof, touching nothing solid.
    const CarDesign& d = *CarTemplates::Design(0);
    const Vector3 local(d.RoofCenter + Vector2(0, 0.04f), 0);
    // The offset is given in the car's own frame, so it is turned by the roll before the car's
    // position is added. At 180 degrees a point above the roof ends up below the car in the world.
    const Vector3 world = Vector3(at, 0) + Rotation::Rotate(Rotation::FromAngleZ(c.roll), local);
    GameObject* block = f.runtime.CreateObject("Block");
    block->SetTag(c.tag);
    block->transform().SetPosition(world);
    block->AddComponent<BoxCollider2D>().SetSize({0.05f, 0.05f});
    f.Step(3);
    // Rules out contact with the ground as the cause, so the result below depends on the roof
    // sensor, the roll and the tag alone.
    EXPECT_EQ(car.TouchGroundCount(), 0) << "only the sensor meets the block";
    EXPECT_EQ(car.IsExploded(), c.explodes);
  }
}

TEST_F(TrackObjectsTest, CarLandingOnItsRoofExplodes) {
  LoadTrack("roof.json");
  Car& car = MakeCar({0, 2}, 180.0f);
  car.StartCar();
  int exploded = 0;
  car.OnCarExploded.Add([&exploded] { ++exploded; });
  Step(150);
  // The 150 steps last 3 s, long enough for a car still lying on its roof to report again; the
  // event must come once all the same.
  EXPECT_EQ(exploded, 1);
}

// ---- stuck detector -------------------------------------------------------------------------------

TEST_F(TrackObjectsTest, StuckDetectorNeedsTimeForceAndStillness) {
  struct Case {
    const char* name;
    int forcesPerFrame;
    float nudgeAt;  // seconds; a move of `nudge` then
    float nudge;
    float firesAfter;  // seconds, or < 0 for never within 3 s
  };
  // One display frame of 0.02 s per step; a stuck count needs more than 100 forces and 1 s.
  const Case cases[] = {
      {"held and driving", 2, -1, 0, 1.02f},
      {"held, few forces", 1, -1, 0, 2.02f},
      {"standing without driving", 0, -1, 0, -1},
      {"small wobble keeps counting", 2, 0.5f, 0.09f, 1.02f},
      {"a bounce of 0.1 restarts", 2, 0.5f, 0.1f, 1.54f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaceWorld f;
    GameObject* object = f.runtime.CreateObject("Detector");
    auto& detector = object->AddComponent<CarStuckDetector>();
    int fired = 0;
    float firedAt = -1;
    detector.OnStuckDetected.Add([&] {
      ++fired;
      // Keeps the time of the first report only.
      if (firedAt < 0) firedAt = f.runtime.time().time();
    });
    const float start = f.runtime.time().time();
    detector.Activate();
    bool nudged = false;
    while (f.runtime.time().time() - start < 3.0f && fired == 0) {
      // Stands in for the car's drive steps: the detector only learns that the car is being driven
      // through these calls, made before the frame in which they should count.
      for (int i = 0; i < c.forcesPerFrame; ++i) detector.ForceAdded();
      if (c.nudgeAt >= 0 && !nudged && f.runtime.time().time() - start >= c.nudgeAt) {
        // The flag limits this to a single move, whose length is exactly the nudge. A move of 0.09
        // is still taken as standing, while 0.1 already starts the count again.
        object->transform().SetPosition(Vector3(c.nudge, 0, 0));
        nudged = true;
      }
      f.Step();
    }
    if (c.firesAfter < 0) {
      EXPECT_EQ(fired, 0);
    } else {
      ASSERT_EQ(fired, 1);
      // Two forces a frame pass 100 in frame 51, and 51 * 0.02 = 1.02 s; with one a frame it takes
      // 101 frames, 2.02 s. The bounce at about 0.5 s throws away what was gathered and a full
      // 1.02 s follows, hence about 1.54 s.
      EXPECT_NEAR(firedAt - start, c.firesAfter, 0.03f);
      EXPECT_EQ(detector.ForceAddedCount(), 0) << "the reference is reset when it fires";
    }
  }
}

TEST_F(TrackObjectsTest, CarDrivingIntoAWallExplodes) {
  LoadTrack("stuckwall.json");
  Car& car = ReadyCar(0);
  car.SetAsMyCar();
  car.StartCar();
  car.InputDown();
  const float start = runtime.time().time();
  int exploded = 0;
  float at = 0;
  car.OnCarExploded.Add([&] {
    ++exploded;
    at = runtime.time().time();
  });
  // Six seconds, about three times what the detector needs, so a second explosion would show up in
  // the count.
  Step(300);
  ASSERT_EQ(exploded, 1);
  // More than 100 drive steps are needed, so never before two seconds of driving.
  EXPECT_GT(at - start, 2.0f);
  EXPECT_LT(at - start, 3.0f);
}

TEST_F(TrackObjectsTest, CarStandingStillNeverCountsAsStuck) {
  LoadTrack("stuckwall.json");
  Car& car = ReadyCar(0);
  car.SetAsMyCar();
  car.StartCar();
  // Same track and same six seconds as the wall test, but without InputDown: standing still must
  // not be enough.
  Step(300);
  EXPECT_FALSE(car.IsExploded());
}

// ---- pickups, crates and glass -------------------------------------------------------------------

TEST_F(TrackObjectsTest, CoinAndKeyAreTakenOnce) {
  LoadTrack("pickups.json");
  Car& car = ReadyCar(0);
  car.StartCar();
  int coins = 0;
  int keys = 0;
  const auto coinToken = Gold::OnGoldPicked.Add([&coins] { ++coins; });
  const auto keyToken = Key::OnKeyPicked.Add([&keys] { ++keys; });
  car.GetRigidbody()->SetVelocity({3, 0});
  Step(250);  // crawls through both, several colliders each
  // These events belong to the classes and outlive the test, while the handlers refer to its local
  // counters. They are removed before the first ASSERT, which could leave the test early and keep
  // dangling handlers registered.
  Gold::OnGoldPicked.Remove(coinToken);
  Key::OnKeyPicked.Remove(keyToken);
  EXPECT_EQ(coins, 1);
  EXPECT_EQ(keys, 1);
  auto* gold = runtime.FindObjectOfType<Gold>();
  auto* key = runtime.FindObjectOfType<Key>();
  ASSERT_NE(gold, nullptr);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(gold->CoinRenderer->enabled());
  for (ShapeRenderer* part : gold->gameObject().GetComponentsInChildren<ShapeRenderer>(true)) {
    EXPECT_FALSE(part->visible()) << "no part of a taken coin stays: " << part->gameObject().name();
  }
  EXPECT_FALSE(gold->TriggerCollider->enabled());
  EXPECT_FALSE(key->BackgroundObject->activeSelf());
  EXPECT_TRUE(key->IsPicked());
}

TEST_F(TrackObjectsTest, CoinTurnsAboutTheVerticalAndGlintsAsItsFaceComesRound) {
  LoadTrack("pickups.json");
  auto* gold = runtime.FindObjectOfType<Gold>();
  ASSERT_NE(gold, nullptr);
  auto* spinner = gold->gameObject().GetComponentInChildren<Spinner>();
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(spinner->Glint, nullptr);
  GameObject& coin = spinner->gameObject();
  struct Case {
    float angle;  // 0 = face towards the camera
    float glint;  // the glint's size
  };
  // The glint is full size with the face to the camera, already visible 30 degrees before that,
  // and gone from the side and from behind.
  const Case cases[] = {{0, 1}, {330, 0.18f}, {90, 0}, {180, 0}, {270, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    spinner->Angle = c.angle - spinner->DegreesPerSecond * h;  // lands on c.angle in the next frame
    Step(1);
    // Measures the angle between the two rotations instead of comparing Euler values, since one
    // rotation can be written with different Euler angles.
    EXPECT_NEAR(Rotation::Angle(coin.transform().localRotation(), Rotation::Euler(0, c.angle, 0)), 0.0f, 0.2f);
    EXPECT_NEAR(spinner->Glint->transform().localScale().x, c.glint, 0.02f);
  }
}

TEST_F(TrackObjectsTest, KeyModelTurnsAboutTheVertical) {
  LoadTrack("pickups.json");
  auto* key = runtime.FindObjectOfType<Key>();
  ASSERT_NE(key, nullptr);
  Step(50);  // one second
  const Vector3 euler = key->RendererObject->transform().eulerAngles();
  EXPECT_NEAR(euler.y, 75.0f, 0.1f);
}

// A small ball with the given tag, falling from the point.
void DropBall(RaceWorld& f, const Vector2& at, const std::string& tag) {
  GameObject* ball = f.runtime.CreateObject("Ball");
  ball->SetTag(tag);
  ball->transform().SetPosition(Vector3(at, 0));
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>().SetRadius(0.2f);
}

TEST_F(TrackObjectsTest, CrateBreaksOnlyForTheCar) {
  LoadTrack("pickups.json");
  auto* crate = runtime.FindObjectOfType<Box>();
  ASSERT_NE(crate, nullptr);
  DropBall(*this, {14, 3}, "Untagged");
  Step(60);  // falls into the crate and rests inside it
  EXPECT_FALSE(crate->IsBroken());
  EXPECT_TRUE(crate->DisableObjects.front()->enabled());

  Car& car = ReadyCar(8);
  car.GetRigidbody()->SetVelocity({4, 0});
  // Stops in the step that breaks the crate, so the pieces are checked while they still carry the
  // speed they were thrown with.
  for (int i = 0; i < 150 && !crate->IsBroken(); ++i) Step();
  ASSERT_TRUE(crate->IsBroken());
  EXPECT_FALSE(crate->DisableObjects.front()->enabled());
  // These pointers are used again after Restart, which therefore has to bring back the same parts
  // instead of building new ones.
  const auto whole = crate->gameObject().Find("Crate")->GetComponentsInChildren<ShapeRenderer>(true);
  ASSERT_GE(whole.size(), 2u) << "boards and frame";
  for (ShapeRenderer* part : whole) EXPECT_FALSE(part->visible()) << part->gameObject().name();
  EXPECT_TRUE(crate->EnableObjects.front()->activeSelf());
  for (DebrisBody3D* piece : crate->Rigidbodies) {
    EXPECT_NE(piece->velocity(), Vector3(0, 0, 0)) << "thrown";
  }

  crate->Restart();
  EXPECT_FALSE(crate->IsBroken());
  for (ShapeRenderer* part : whole) EXPECT_TRUE(part->visible()) << part->gameObject().name();
  EXPECT_FALSE(crate->EnableObjects.front()->activeSelf());
}

TEST_F(TrackObjectsTest, GlassBreaksForAnyCollider) {
  LoadTrack("pickups.json");
  auto* glass = runtime.FindObjectOfType<EndGameMultiplier>();
  ASSERT_NE(glass, nullptr);
  DropBall(*this, {20, 4}, "Untagged");
  for (int i = 0; i < 60 && !glass->IsActivated(); ++i) Step();
  ASSERT_TRUE(glass->IsActivated());
  EXPECT_FALSE(glass->Glass->activeSelf());
  EXPECT_TRUE(glass->BrokenGlass->activeSelf());
  // The ball drops straight down, yet each shard must fly towards positive x: the direction does
  // not come from what broke the glass.
  for (DebrisBody3D* shard : glass->BrokenGlasses) EXPECT_GT(shard->velocity().x, 0.0f);
}

// ---- moving parts ---------------------------------------------------------------------------------

TEST_F(TrackObjectsTest, MoverRunsEasedLegsAndFlipsAtTheEnd) {
  Level& level = LoadTrack("mover.json");
  ASSERT_EQ(level.MoverList.size(), 1u);
  Mover& mover = *level.MoverList.front();
  Rigidbody2D& body = *mover.GetComponent<Rigidbody2D>();
  const Vector2 start(10, 2);
  const Vector2 target(15, 3);
  Step(5);
  EXPECT_EQ(body.position(), start) << "still until started";
  mover.StartMove();

  std::vector<Vector2> path;
  std::vector<bool> legs;
  for (int i = 0; i < 60; ++i) {
    Step();
    path.push_back(body.position());
    legs.push_back(mover.Direction());
  }
  // First leg: eased from start to target over 0.5 s.
  for (int i = 0; i < 10; ++i) {
    const float t = static_cast<float>(i) * 0.02f / 0.5f;
    // Cubic ease-out, fast at first and slow near the target. For i = 5, t = 0.2 and e = 1 - 0.512
    // = 0.488, so x = 10 + 5 * 0.488 = 12.44. For i = 0 both are 0: the first step after StartMove
    // still shows the start position.
    const float e = (t - 1) * (t - 1) * (t - 1) + 1;
    EXPECT_NEAR(path[static_cast<std::size_t>(i)].x, start.x + (target.x - start.x) * e, 1e-3f) << i;
    EXPECT_NEAR(path[static_cast<std::size_t>(i)].y, start.y + (target.y - start.y) * e, 1e-3f) << i;
  }
  // Direction is true on the way out, so this finds the first step recorded on the way back.
  std::size_t flip = 0;
  while (flip < legs.size() && legs[flip]) ++flip;
  ASSERT_LT(flip, legs.size()) << "the leg flipped";
  // A leg of 0.5 s takes 0.5 / 0.02 = 25 steps; one more is allowed because summed float time may
  // fall just short of the end.
  EXPECT_GE(flip, 25u);
  EXPECT_LE(flip, 26u);
  EXPECT_NEAR(glm::distance(path[flip - 1], target), 0.0f, 0.01f) << "the old leg ended at the target";
  EXPECT_NEAR(glm::distance(path[flip], target), 0.0f, 1e-4f) << "the new leg starts exactly there";
  EXPECT_LT(path[flip + 5].x, path[flip].x) << "and heads back";
}

TEST_F(TrackObjectsTest, MoverCarriesWhatStandsOnIt) {
  ASSERT_TRUE(LevelLoader::LoadText(runtime, R"({"Level": {"Id": 1, "FinishLine": [9, 0]}, "Pieces": [
      {"Kind": "Mover", "Name": "Slow", "Position": [0, 0], "TargetPosition": [2, 0], "Time": 4,
       "Shape": {"Type": "Box", "Size": [3, 0.4]}}]})",
                                    "slow")
                  .ok());
  Mover& mover = *runtime.FindObjectOfType<Mover>();
  GameObject* crate = runtime.CreateObject("Crate");
  // The platform's top is at 0.2 and the crate's half height is 0.25, so it would rest at 0.45; it
  // starts 0.01 higher to avoid overlapping, and the 20 steps below let it settle.
  crate->transform().SetPosition(Vector3(0, 0.46f, 0));
  crate->AddComponent<Rigidbody2D>();
  crate->AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
  Step(20);
  mover.StartMove();
  Step(50);
  Rigidbody2D& platform = *mover.GetComponent<Rigidbody2D>();
  const float platformBefore = platform.position().x;
  const float crateBefore = crate->transform().position().x;
  EXPECT_GT(crateBefore, 0.5f) << "taken along";
  Step(50);
  // Compares the distance covered in the second half only, so a little slip while the platform
  // starts up does not count against the crate.
  EXPECT_NEAR(crate->transform().position().x - crateBefore, platform.position().x - platformBefore, 0.02f)
      << "riding with it";
}

TEST_F(TrackObjectsTest, LimitedRotaterSwingsClockwiseFirstAndBack) {
  Level& level = LoadTrack("mover.json");
  ASSERT_EQ(level.RotaterList.size(), 1u) << "only the listed one";
  Rotater& rotater = *level.RotaterList.front();
  Rigidbody2D& body = *rotater.GetComponent<Rigidbody2D>();
  rotater.StartRotate();
  std::vector<float> angles;
  for (int i = 0; i < 90; ++i) {
    Step();
    angles.push_back(body.rotation());
  }
  // One step turns 90 * 0.02 = 1.8 degrees, and unlike the mover the rotater has already moved
  // after the first step.
  EXPECT_NEAR(angles[0], -1.8f, 1e-3f) << "-90 degrees a second: clockwise first";
  const float lowest = *std::min_element(angles.begin(), angles.end());
  EXPECT_LE(lowest, -45.0f + 1e-3f);
  EXPECT_GE(lowest, -45.0f - 1.8f - 1e-3f) << "passes the limit by one step at most";
  const std::size_t turn = static_cast<std::size_t>(std::min_element(angles.begin(), angles.end()) - angles.begin());
  EXPECT_GT(angles[turn + 1], angles[turn]) << "then turns back";
  // Searched from the lowest point on, so only the way back is measured.
  const float highest = *std::max_element(angles.begin() + static_cast<std::ptrdiff_t>(turn), angles.end());
  EXPECT_GE(highest, -1e-3f) << "back to its start angle";
  // The swing takes about 25 steps down and 25 back. The 40 steps left would carry it on to about
  // 72 degrees if it did not turn round again at its start angle.
  EXPECT_LE(highest, 1.8f + 1e-3f);
}

TEST_F(TrackObjectsTest, UnlimitedRotaterTurnsForEver) {
  Level& level = LoadTrack("mover.json");
  Rotater* spinner = nullptr;
  // Picked by name from the whole scene, because the level's own list holds only the limited
  // rotater.
  for (Rotater* r : runtime.FindObjectsOfType<Rotater>()) {
    if (r->gameObject().name() == "Spinner") spinner = r;
  }
  ASSERT_NE(spinner, nullptr);
  (void)level;
  spinner->StartRotate();
  Step(50 * 13);  // 13 s at 30 degrees a second
  // 13 * 30 = 390: the body's angle keeps adding up past a full turn and does not wrap to 30.
  EXPECT_NEAR(spinner->GetComponent<Rigidbody2D>()->rotation(), 390.0f, 0.5f);
}

TEST_F(TrackObjectsTest, CarRotaterSpinsInPlaceAboutItsOrigin) {
  ASSERT_TRUE(LevelLoader::LoadText(runtime, R"({"Level": {"Id": 1, "FinishLine": [9, 0]}, "Pieces": [
      {"Kind": "CarRotater", "Name": "Mill", "Position": [3, 4], "Torque": 2,
       "Shape": {"Type": "Box", "Size": [3, 0.3], "Offset": [1, 0]}}]})",
                                    "mill")
                  .ok());
  auto* mill = runtime.FindObjectOfType<CarRotater>();
  ASSERT_NE(mill, nullptr);
  Rigidbody2D& body = *mill->GetComponent<Rigidbody2D>();
  // The box sits 1 to the side of the origin, so a centre of mass taken from the shape would lie
  // there, and the torque would swing the origin round in a circle instead of leaving it at (3,
  // 4).
  EXPECT_EQ(body.centerOfMass(), Vector2(0, 0));
  Step(50);
  EXPECT_GT(body.angularVelocity(), 10.0f);
  EXPECT_NEAR(body.position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(body.position().y, 4.0f, 1e-3f);
}

// ---- markers and effects --------------------------------------------------------------------------

TEST_F(TrackObjectsTest, CheckPointHidesItsMarkers) {
  ASSERT_TRUE(LevelLoader::LoadText(runtime, R"({"Level": {"Id": 1, "FinishLine": [9, 0]}, "Pieces": [
      {"Kind": "CheckPoint", "Position": [3, 1], "Shape": {"Type": "Box", "Size": [1, 2]}}]})",
                                    "checkpoint")
                  .ok());
  auto* checkpoint = runtime.FindObjectOfType<CheckPoint>();
  ASSERT_NE(checkpoint, nullptr);
  Step();
  // Only the renderer is switched off here, so the object stays active as a position marker; the
  // developer image below is deactivated as a whole object.
  EXPECT_FALSE(checkpoint->CarStartPos->gameObject().GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(checkpoint->DevImage->gameObject().activeSelf());
  EXPECT_FALSE(checkpoint->IsActive());
  checkpoint->Activate();
  EXPECT_TRUE(checkpoint->IsActive());
}

TEST_F(TrackObjectsTest, ExplodeParticleRemovesItselfAfterTwoSeconds) {
  GameObject* effect = runtime.CreateObject("Blast");
  effect->AddComponent<ExplodeParticle>();
  // The effect destroys itself during the steps, so a plain pointer would dangle; this reference
  // can still be asked afterwards.
  const ObjectRef<GameObject> ref = effect->Ref();
  // 99 * 0.02 = 1.98 s, just short of the limit; the three further steps reach 2.04 s.
  Step(99);  // under 2 s since its first frame
  EXPECT_TRUE(ref.IsAlive());
  Step(3);
  EXPECT_FALSE(ref.IsAlive());
}

TEST_F(TrackObjectsTest, TriggerParticlePlaysTheNumberedEffect) {
  GameObject* object = nullptr;
  TriggerParticle* triggerPtr = nullptr;
  std::vector<ParticleSystem*> systems;
  {
    Runtime::ConstructionScope scope(runtime);
    object = runtime.CreateObject("Effects");
    triggerPtr = &object->AddComponent<TriggerParticle>();
    for (int i = 0; i < 5; ++i) {
      GameObject* child = runtime.CreateObject("P" + std::to_string(i), object);
      auto& ps = child->AddComponent<ParticleSystem>();
      // A system that started by itself would already be playing, and the check below that only
      // the chosen one plays would fail.
      ps.main().playOnAwake = false;
      systems.push_back(&ps);
    }
  }
  TriggerParticle& trigger = *triggerPtr;
  trigger.ParticleSystem1 = systems[0];
  trigger.ParticleSystem2 = systems[1];
  trigger.ParticleSystem3 = systems[2];
  trigger.ParticleSystem4 = systems[3];
  trigger.ParticleSystem5 = systems[4];
  trigger.TriggerParticleSystem3();
  // The effects are numbered from 1 but the vector from 0, so effect 3 is index 2.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(systems[static_cast<std::size_t>(i)]->isPlaying(), i == 2) << i;
  trigger.TriggerParticleSystem5();
  EXPECT_TRUE(systems[4]->isPlaying());
}

}  // namespace
}  // namespace orvane::racetest
