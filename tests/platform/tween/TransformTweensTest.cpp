/*
 * Checks the ready-made transform tweens: moving, scaling, rotating and shaking, and their tie to
 * the object they act on. Tests start a tween on the shared transform, run 0.25 s frames and read
 * the transform back against values worked out by hand. The shake tests also seed the runtime's
 * random generator and advance a second one with the same seed, so comparing the two states shows
 * how many numbers were drawn.
 */
#include "platform/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Transform.h"
#include "TweenFixture.h"

namespace orvane::platform {
namespace {

class TransformTweensTest : public TweenFixture {
 protected:
  TransformTweensTest() : object(runtime.CreateObject("Thing")), transform(object->transform()) {}

  // Has to stay declared before transform: members are initialised in declaration order, and
  // transform is bound through object.
  GameObject* object;
  Transform& transform;
};

// Compares by component with a tolerance, for results that pass through float arithmetic. Where a
// value has to be hit exactly, the tests use EXPECT_EQ instead.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTweensTest, MovesAndScalesFollowTheirProperty) {
  GameObject* parent = runtime.CreateObject("Parent");
  parent->transform().SetPosition(Vector3(10, 0, 0));
  object->SetParent(parent, false);
  transform.SetLocalPosition(Vector3(1, 1, 1));

  TransformTweens::Move(transform, Vector3(14, 3, 1), 1).SetEase(Ease::Linear);  // world: from (11, 1, 1)
  TransformTweens::Scale(transform, 3, 1).SetEase(Ease::Linear);
  // Half way: x from 11 to 14 is 12.5, y from 1 to 3 is 2, and the uniform scale from 1 to 3 is 2.
  Step(2);
  ExpectNear(transform.position(), Vector3(12.5f, 2, 1));
  ExpectNear(transform.localScale(), Vector3(2));
  Step(2);
  // World x of 14 is local 4 under the parent at 10.
  ExpectNear(transform.localPosition(), Vector3(4, 3, 1));

  // Single axes leave the other coordinates to whoever else moves them.
  TransformTweens::LocalMoveX(transform, 8, 1).SetEase(Ease::Linear);
  TransformTweens::ScaleY(transform, 1, 1).SetEase(Ease::Linear);
  Step();
  // Passes the current x through and changes y and z between two ticks. Had the x tween written
  // whole vectors from its start value, the next tick would undo the -5.
  transform.SetLocalPosition(Vector3(transform.localPosition().x, -5, 0));
  Step();
  ExpectNear(transform.localPosition(), Vector3(6, -5, 0));
  ExpectNear(transform.localScale(), Vector3(3, 2, 3));
}

TEST_F(TransformTweensTest, RotationModes) {
  struct Case {
    const char* name;
    Vector3 startEuler;
    Vector3 target;
    RotateMode mode;
    bool relative;
    std::vector<std::pair<double, Vector3>> expected;  // euler angles as reported
  };
  // Expected angles follow the path, not just the end. From -25 to 25 is 50 degrees, so a quarter
  // of the way is -12.5, the same as 347.5. Relative -360 from 30 passes 30 - 90 = -60, the same
  // as 300, and ends where it began.
  const Case cases[] = {
      {"a target of 360 from 0 does nothing", Vector3(0), Vector3(0, 0, 360), RotateMode::Fast, false,
       {{0.5, Vector3(0)}, {1.0, Vector3(0)}}},
      {"the short way round", Vector3(0), Vector3(0, 0, 270), RotateMode::Fast, false,
       {{0.5, Vector3(0, 0, 315)}, {1.0, Vector3(0, 0, 270)}}},
      {"-25 reads 335 and still goes the short way to 25", Vector3(0, -25, 0), Vector3(0, 25, 0), RotateMode::Fast,
       false, {{0.25, Vector3(0, 347.5f, 0)}, {0.75, Vector3(0, 12.5f, 0)}, {1.0, Vector3(0, 25, 0)}}},
      {"beyond 360 makes a full turn", Vector3(0), Vector3(0, 0, 360), RotateMode::FastBeyond360, false,
       {{0.25, Vector3(0, 0, 90)}, {0.5, Vector3(0, 0, 180)}, {0.75, Vector3(0, 0, 270)}}},
      {"relative -360 turns once clockwise", Vector3(0, 0, 30), Vector3(0, 0, -360), RotateMode::Fast, true,
       {{0.25, Vector3(0, 0, 300)}, {0.5, Vector3(0, 0, 210)}, {1.0, Vector3(0, 0, 30)}}},
      {"local axis add", Vector3(0, 0, 90), Vector3(0, 0, 45), RotateMode::LocalAxisAdd, false,
       {{1.0, Vector3(0, 0, 135)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own pose, as the one before left the transform somewhere else.
    transform.SetLocalEulerAngles(c.startEuler);
    const double origin = runtime.time().timeAsDouble();
    Tween t = TransformTweens::LocalRotate(transform, c.target, 1, c.mode).SetEase(Ease::Linear);
    // Applied before the first tick, so the target is taken as an offset from the start rotation.
    if (c.relative) t.SetRelative();
    for (const auto& [at, euler] : c.expected) {
      StepTo(origin + at);
      SCOPED_TRACE(testing::Message() << "at " << at);
      // Measures the angle between the two rotations instead of comparing euler triples, since
      // several triples can describe one orientation.
      EXPECT_LT(Rotation::Angle(transform.localRotation(), Rotation::Euler(euler)), 0.01f);
    }
    // The full-turn case stops checking at 0.75, so its tween is still running and would go on
    // turning the transform during the next case.
    t.Kill();
  }
}

TEST_F(TransformTweensTest, TweenDiesSilentlyAtTheFirstTickAfterItsObjectIsDestroyed) {
  int completes = 0;
  int kills = 0;
  Tween t = TransformTweens::Move(transform, Vector3(1, 0, 0), 1)
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  Step();
  EXPECT_TRUE(t.IsActive());
  // Destroy takes effect at the sweep, so the tween only notices at the next tick. Nothing after
  // that tick touches transform, whose object is gone by then.
  runtime.Destroy(object);
  EXPECT_TRUE(t.IsActive()) << "the object lives until the sweep";
  Step();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  // A dead target is never touched, not even to complete.
  t.Kill(true);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TransformTweensTest, KillTweensOfTakesExactlyTheTargetsTweens) {
  GameObject* other = runtime.CreateObject("Other");
  Tween move = TransformTweens::Move(transform, Vector3(4, 0, 0), 1).SetEase(Ease::Linear);
  Tween scale = TransformTweens::Scale(transform, 2, 1).SetEase(Ease::Linear);
  Tween elsewhere = TransformTweens::Move(other->transform(), Vector3(4, 0, 0), 1);
  // Targets the GameObject rather than its Transform. The two count as different targets, so
  // killing by transform has to leave this tween alone.
  Tween sameObjectNotTransform = tweens.To([] { return 0.0f; }, [](float) {}, 1, 1).SetTarget(*object);
  Step();
  EXPECT_TRUE(tweens.IsTweening(transform));
  // The argument true completes them, so both values jump from a quarter of the way to their ends.
  EXPECT_EQ(TransformTweens::Kill(transform, true), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  ExpectNear(transform.position(), Vector3(4, 0, 0));
  ExpectNear(transform.localScale(), Vector3(2));
  EXPECT_TRUE(elsewhere.IsActive());
  EXPECT_TRUE(sameObjectNotTransform.IsActive());
  EXPECT_FALSE(tweens.IsTweening(transform));
  EXPECT_EQ(tweens.KillTweensOf(*object), 1);
}

TEST_F(TransformTweensTest, ShakeSegmentsDecayAndEndExactlyOnTheStartScale) {
  const Vector3 start(2, 1, 0.5f);
  transform.SetLocalScale(start);
  runtime.random().InitState(1234);
  // Both generators start from the same seed, so their states agree exactly when both have drawn
  // equally often.
  RandomGenerator mirror(1234);
  // vibrato 2 over 1.5 s: 3 segments of 0.25, 0.5 and 0.75 s; strength 0.3 decays by 0.1 each.
  Tween shake = TransformTweens::ShakeScale(transform, 1.5f, 0.3f, 2, 90, true);
  for (int i = 0; i < 4; ++i) mirror.Next();  // 2n - 2 draws at creation
  EXPECT_EQ(runtime.random().GetState(), mirror.GetState());
  // Creating the shake draws numbers but leaves the scale alone until the first tick.
  EXPECT_EQ(transform.localScale(), start);

  struct Check {
    double at;
    float distance;  // from the start scale
  };
  // Both times are segment ends, where the scale is furthest out. The distance is then the
  // segment's own strength: 0.3, then 0.3 - 0.1 = 0.2.
  for (const Check& c : {Check{0.25, 0.3f}, Check{0.75, 0.2f}}) {
    StepTo(c.at);
    EXPECT_NEAR(glm::length(transform.localScale() - start), c.distance, 1e-4f) << "at " << c.at;
  }
  StepTo(1.5);
  // Exact equality, unlike the checks above: no rounding error may stay behind in the scale once
  // the shake is over.
  EXPECT_EQ(transform.localScale(), start);
  EXPECT_FALSE(shake.IsActive());
}

TEST_F(TransformTweensTest, ShakeDrawsTwoPerSegmentLessTwo) {
  struct Case {
    float duration;
    int vibrato;
    int draws;
  };
  // Segments are duration times vibrato, at least 2: 1.0 * 10 gives 10 and so 18 draws, while 0.05
  // * 10 = 0.5 is raised to 2 and draws 2.
  const Case cases[] = {
      {0.2f, 10, 2},   // the gold icon's shake: n = 2
      {1.0f, 10, 18},  // n = 10
      {0.05f, 10, 2},  // never fewer than 2 segments
      {0, 10, 0},      // no tween at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " s, vibrato " << c.vibrato);
    runtime.random().InitState(99);
    RandomGenerator mirror(99);
    transform.SetLocalScale(Vector3(1));
    Tween shake = TransformTweens::ShakeScale(transform, c.duration, 0.3f, c.vibrato);
    for (int i = 0; i < c.draws; ++i) mirror.Next();
    EXPECT_EQ(runtime.random().GetState(), mirror.GetState());
    // A zero duration hands back a handle that is already inactive.
    EXPECT_EQ(shake.IsActive(), c.duration > 0);
    // One second covers the longest case, so each shake is over and the scale has to be exactly 1
    // again.
    StepTo(runtime.time().timeAsDouble() + 1.0);
    EXPECT_EQ(transform.localScale(), Vector3(1));
  }
}

TEST_F(TransformTweensTest, ShakeWithoutRandomnessSwingsAlongOneLine) {
  transform.SetLocalScale(Vector3(1));
  // The fifth argument is the randomness, 90 in the decay test and 0 here, which leaves just a
  // swing to and fro.
  Tween shake = TransformTweens::ShakeScale(transform, 1.5f, 0.3f, 2, 0, true);
  StepTo(0.25);
  const Vector3 first = transform.localScale() - Vector3(1);
  StepTo(0.75);
  const Vector3 second = transform.localScale() - Vector3(1);
  EXPECT_NEAR(first.z, 0, 1e-6f);
  // The second segment points the opposite way with strength 0.2 instead of 0.3, which makes it
  // -2/3 of the first.
  ExpectNear(second, first * (-2.0f / 3.0f));
}

}  // namespace
}  // namespace orvane::platform
