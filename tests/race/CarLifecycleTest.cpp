/*
 * Follows a car through its states: ready, started, exploded or finished, respawned and destroyed,
 * with the events, particles and sounds that go with each. Most tests roll a car into an obstacle
 * or the finish at a set speed, step until the event arrives and then inspect the body and flags.
 * Both explosions and finishes block input, but only an explosion freezes the body. The last part
 * covers the engine sound, whose volume and playback position follow press and release through
 * tweens.
 */
#include <string>

#include "RaceFixture.h"
#include "platform/render/ParticleSystem.h"
#include "race/AudioSource.h"
#include "race/FinishPoint.h"
#include "race/RaceSounds.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using CarLifecycleTest = RaceFixture;

// Matches by clip name, so other sounds played in the same run do not disturb the count.
int OneShotsOf(const fakes::FakeAudioDevice& audio, const std::string& clip) {
  int count = 0;
  for (const auto& shot : audio.OneShots()) count += shot.Clip == clip ? 1 : 0;
  return count;
}

TEST_F(CarLifecycleTest, ObstacleContactExplodesTheCarOnce) {
  LoadTrack("roof.json");
  Car& car = ReadyCar(25);
  int exploded = 0;
  car.OnCarExploded.Add([&exploded] { ++exploded; });
  car.StartCar();
  Rigidbody2D& body = *car.GetRigidbody();
  body.SetVelocity({6, 0});
  for (int i = 0; i < 200 && exploded == 0; ++i) Step();
  ASSERT_EQ(exploded, 1);
  // Recorded right after the explosion, as the reference for the particle's height and for the
  // check that the body stays put.
  const Vector3 at = car.transform().position();
  EXPECT_TRUE(car.IsInputBlocked());
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.constraints(), RigidbodyConstraints2D::FreezeAll);
  EXPECT_EQ(body.velocity(), Vector2(0, 0));
  EXPECT_EQ(body.angularVelocity(), 0.0f);
  EXPECT_FALSE(car.BodyRenderer->activeSelf());
  EXPECT_TRUE(car.ExplodeParticle->isPlaying());
  EXPECT_NEAR(car.ExplodeParticle->transform().position().y, at.y + 1.0f, 1e-4f);
  EXPECT_EQ(OneShotsOf(*audio, RaceSounds::Explode), 1);

  // Input is already blocked by the first explosion, and that makes this direct call a no-op.
  car.ExplodeCar();
  Step(20);
  EXPECT_EQ(exploded, 1) << "a blocked car does not explode again";
  EXPECT_EQ(car.transform().position(), at) << "frozen where it blew up";
}

TEST_F(CarLifecycleTest, NothingExplodesBeforeTheStart) {
  LoadTrack("roof.json");
  Car& car = ReadyCar(25);
  int exploded = 0;
  car.OnCarExploded.Add([&exploded] { ++exploded; });
  // StartCar is left out on purpose: the car moves by physics alone. At 6 units per second, 150
  // steps cover up to 18 units, enough to pass from 25 beyond 31.
  car.GetRigidbody()->SetVelocity({6, 0});
  Step(150);
  EXPECT_GT(car.GetRigidbody()->position().x, 31.0f) << "rolled over the obstacle";
  EXPECT_EQ(exploded, 0);
}

TEST_F(CarLifecycleTest, RespawnRestoresAReadyCarAtItsStart) {
  LoadTrack("roof.json");
  Car& car = ReadyCar(25);
  // Well away from x = 25, so the position after the respawn can only come from SetStartPosition.
  const Vector2 start(2, 3);
  car.SetStartPosition(start);
  car.StartCar();
  car.GetRigidbody()->SetVelocity({6, 0});
  for (int i = 0; i < 200 && !car.IsExploded(); ++i) Step();
  ASSERT_TRUE(car.IsExploded());

  car.Respawn();
  Rigidbody2D& body = *car.GetRigidbody();
  EXPECT_FALSE(car.IsInputBlocked());
  EXPECT_FALSE(body.isKinematic());
  EXPECT_EQ(body.constraints(), RigidbodyConstraints2D::None);
  EXPECT_EQ(body.position(), start);
  EXPECT_EQ(car.transform().position().z, 0.0f);
  EXPECT_EQ(body.velocity(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(body.drag(), 0.1f);
  EXPECT_TRUE(car.BodyRenderer->activeSelf());
  EXPECT_EQ(car.RotateCount(), 0);
  EXPECT_EQ(car.deltaRotate, 0.0f);
  EXPECT_FALSE(car.ExhaustParticle->gameObject().activeSelf()) << "off for one display frame";
  Step();
  EXPECT_TRUE(car.ExhaustParticle->gameObject().activeSelf());
  // The start lies above the floor, so the car needs about a second to fall and regain both
  // contacts.
  Step(60);
  EXPECT_EQ(car.TouchGroundCount(), 2) << "settled on the floor again";
}

TEST_F(CarLifecycleTest, FinishStopsInputButTheCarRollsOn) {
  // Any car that finishes raises the event, blocks input and plays the confetti. Activating the
  // finish point and the checkpoint sound are reserved for the player's own car.
  for (bool mine : {true, false}) {
    SCOPED_TRACE(mine);
    RaceWorld f;
    Level& level = f.LoadTrack("flat.json");
    auto* finish = level.FinishLine->gameObject().GetComponent<FinishPoint>();
    ASSERT_NE(finish, nullptr);
    Car& car = f.ReadyCar(290);
    if (mine) car.SetAsMyCar();
    int finished = 0;
    car.OnLevelFinished.Add([&finished] { ++finished; });
    car.StartCar();
    // The finger is held and not released, so the slowing seen later shows that blocked input
    // stops the drive.
    car.InputDown();
    car.GetRigidbody()->SetVelocity({8, 0});
    for (int i = 0; i < 200 && finished == 0; ++i) f.Step();
    ASSERT_EQ(finished, 1);
    EXPECT_TRUE(car.IsFinished());
    EXPECT_TRUE(car.IsInputBlocked());
    EXPECT_TRUE(car.ConfettiParticle->isPlaying());
    EXPECT_EQ(finish->IsActive(), mine);
    EXPECT_EQ(OneShotsOf(*f.audio, RaceSounds::Checkpoint), mine ? 1 : 0);

    const float x = car.GetRigidbody()->position().x;
    const float speed = car.GetRigidbody()->velocity().x;
    f.Step(10);
    // At about 8 units per second ten steps cover roughly 1.6 units, so 0.5 leaves room for drag
    // while ruling out a frozen body.
    EXPECT_GT(car.GetRigidbody()->position().x, x + 0.5f) << "not frozen";
    EXPECT_LT(car.GetRigidbody()->velocity().x, speed) << "coasting: the held finger no longer drives";
    car.ExplodeCar();
    EXPECT_FALSE(car.IsExploded()) << "an explosion after the finish is ignored";
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(CarLifecycleTest, DevelopmentRespawnKeepsTheFinishedFlag) {
  Level& level = LoadTrack("flat.json");
  (void)level;
  Car& car = ReadyCar(295);
  int finished = 0;
  car.OnLevelFinished.Add([&finished] { ++finished; });
  car.StartCar();
  car.GetRigidbody()->SetVelocity({8, 0});
  for (int i = 0; i < 100 && finished == 0; ++i) Step();
  ASSERT_EQ(finished, 1);

  // Unlike Respawn, this variant unblocks input but leaves the finished flag set, and the exhaust
  // is on at once with no frame in between.
  car.RespawnForDev();
  EXPECT_TRUE(car.IsFinished());
  EXPECT_FALSE(car.IsInputBlocked());
  EXPECT_TRUE(car.ExhaustParticle->gameObject().activeSelf());
  car.GetRigidbody()->SetVelocity({8, 0});
  // Runs all 100 steps with no early exit, so the car has time to cross the line again and a
  // second event would be counted.
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(finished, 1) << "later visits to the finish do nothing";

  car.Respawn();
  EXPECT_FALSE(car.IsFinished());
}

TEST_F(CarLifecycleTest, FreezeCarSwitchesKinematicAndKeepsVelocity) {
  LoadTrack("ice.json");
  Car& car = ReadyCar();
  car.GetRigidbody()->SetVelocity({3, 0});
  car.FreezeCar(true);
  EXPECT_TRUE(car.GetRigidbody()->isKinematic());
  // The velocity is kept while kinematic, in contrast to an explosion, which sets it to zero.
  EXPECT_EQ(car.GetRigidbody()->velocity(), Vector2(3, 0));
  car.FreezeCar(false);
  EXPECT_FALSE(car.GetRigidbody()->isKinematic());
}

TEST_F(CarLifecycleTest, DestroyingTheCarAnnouncesIt) {
  Car& car = MakeCar({0, 5});
  int destroyed = 0;
  car.OnCarDestroyed.Add([&destroyed] { ++destroyed; });
  runtime.Destroy(&car.gameObject());
  Step();
  EXPECT_EQ(destroyed, 1);
}

// A listener torn down in the same unload used to be called from here (use-after-free).
TEST_F(CarLifecycleTest, ASceneTeardownDestroysTheCarWithoutAnnouncingIt) {
  runtime.scenes().RegisterScene("Elsewhere", [](Runtime&, Scene&) {});
  // Quitting comes second because the runtime has to be alive for the scene change. Each pass
  // makes its own car, as the teardown takes the previous one with it.
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "scene change");
    Car& car = MakeCar({0, 5});
    int destroyed = 0;
    car.OnCarDestroyed.Add([&destroyed] { ++destroyed; });
    if (quit) {
      runtime.Quit();
    } else {
      runtime.scenes().LoadScene("Elsewhere");
      Step();
    }
    // Unlike a single Destroy, a teardown must not raise the event: its listeners may be going
    // away in the same pass.
    EXPECT_EQ(destroyed, 0);
  }
}

// Engine sound: a long clip so the playback time never wraps.
class EngineSoundWorld : public RaceWorld {
 public:
  // 22050 x 30 samples at 22050 Hz make 30 seconds of silence, longer than any of the runs below,
  // so engine.time() can be compared directly.
  EngineSoundWorld() { audio->AddClip(RaceSounds::Engine, std::vector<float>(22050 * 30, 0.0f), 22050); }
};
// Joins the gtest fixture and the world, so the test bodies call its members directly while a loop
// can still build separate EngineSoundWorld objects.
class EngineSoundTest : public ::testing::Test, public EngineSoundWorld {};

TEST_F(EngineSoundTest, FadesInOnPressAndOutOnRelease) {
  LoadTrack("ice.json");
  Car& car = ReadyCar();
  AudioSource& engine = *car.AccelerateAudioSource;
  car.StartCar();
  car.InputDown();
  Step(2);
  EXPECT_TRUE(engine.isPlaying());
  EXPECT_EQ(engine.pitch(), 1.0f);
  Step(50);
  // OutQuad over 5 s, about one second in.
  EXPECT_NEAR(engine.volume(), 0.36f, 0.03f);
  Step(250);
  // By now over six seconds have passed, so the five-second fade has reached its end.
  EXPECT_FLOAT_EQ(engine.volume(), 1.0f);

  car.InputUp();
  Step(76);
  EXPECT_EQ(engine.volume(), 0.0f);
  EXPECT_EQ(engine.pitch(), 0.5f);
  // The source goes on playing at zero volume, so silence has to be read from volume() and not
  // from isPlaying().
  EXPECT_TRUE(engine.isPlaying()) << "faded out, not stopped";
}

TEST_F(EngineSoundTest, PressSoonAfterReleaseResumesTheClip) {
  struct Case {
    int stepsAfterRelease;
    float speed;
    bool resumes;
  };
  const Case cases[] = {
      {25, 6.0f, true},    // fading out and moving: pick the clip up again
      {25, 0.5f, false},   // too slow
      {100, 6.0f, false},  // the fade-out is over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepsAfterRelease);
    EngineSoundWorld f;
    f.LoadTrack("ice.json");
    Car& car = f.ReadyCar();
    AudioSource& engine = *car.AccelerateAudioSource;
    car.StartCar();
    car.InputDown();
    f.Step(60);
    const float atRelease = engine.time();
    // Playback must be past one second here, so that a resumed position stands clearly apart from
    // a restart at zero.
    ASSERT_GT(atRelease, 1.0f);
    car.InputUp();
    f.Step(c.stepsAfterRelease);
    // Set just before the press, so drag during the wait cannot move the speed across the limit
    // between the slow and fast cases.
    car.GetRigidbody()->SetVelocity({c.speed, 0});
    const float playing = engine.time();
    // Must be read before InputDown, as the press puts a new fade in place of the one being
    // measured.
    const float elapsed = car.AudioAccelerateTween().Elapsed();
    car.InputDown();
    f.runtime.Frame(0.02);  // the press step, before the device moves on
    // Stepping back by the time since the release lands near where it happened: after 25 steps the
    // clip is about 0.5 s further on, and that much is taken off. Otherwise the clip restarts at
    // zero.
    const float expected = c.resumes ? playing - elapsed : 0.0f;
    EXPECT_NEAR(engine.time(), expected, 1e-5f);
    if (c.resumes) {
      EXPECT_GT(engine.time(), 0.5f);
      EXPECT_LT(engine.time(), atRelease) << "about where the release happened";
    }
    EXPECT_EQ(engine.pitch(), 1.0f);
    EXPECT_TRUE(car.AudioAccelerateTween().IsPlaying());
  }
}

}  // namespace
}  // namespace orvane::racetest
