/*
 * Checks single tweens and the manager that runs them: values over time, loops, delays, time
 * scales, callbacks, killing and the place of the tween tick within a frame. A test creates a
 * tween through a getter and a setter, configures it by chained calls, and runs 0.25 s frames that
 * make the manager advance it. Start values are read at the first active tick, not at creation, so
 * tests can set or move a value in between. Table tests share one value and one clock, so they
 * reset the value and kill the tween before the next case.
 */
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "TweenFixture.h"

namespace orvane::platform {
namespace {

class TweenManagerTest : public TweenFixture {
 protected:
  // Sets no ease, so a test that does not call SetEase gets the default OutQuad curve.
  Tween FloatTween(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  float value = 0;
};

TEST_F(TweenManagerTest, ValuesAtKnownTimes) {
  struct Case {
    const char* name;
    Ease ease;  // Unset leaves the default
    int loops;
    LoopType loopType;
    float delay;
    std::vector<std::pair<double, float>> expected;  // (game time, value)
  };
  // OutQuad at time t gives 1 - (1 - t)^2, so at 0.25 the value is 10 * (1 - 0.5625) = 4.375.
  // Incremental at 2.5 has two finished loops worth 20 plus half of the third, 25. Yoyo at 1.25 is
  // a quarter into the way back, so it shows the value of 0.75, which is 9.375.
  const Case cases[] = {
      {"default ease is OutQuad", Ease::Unset, 1, LoopType::Restart, 0,
       {{0.25, 4.375f}, {0.5, 7.5f}, {0.75, 9.375f}, {1.0, 10.0f}, {1.5, 10.0f}}},
      {"restart jumps back at the wrap", Ease::Linear, 2, LoopType::Restart, 0,
       {{0.75, 7.5f}, {1.0, 0.0f}, {1.25, 2.5f}, {2.0, 10.0f}, {2.5, 10.0f}}},
      // The way back mirrors the time, so OutQuad retraces its own curve.
      {"yoyo mirrors the time", Ease::OutQuad, 2, LoopType::Yoyo, 0,
       {{0.25, 4.375f}, {1.0, 10.0f}, {1.25, 9.375f}, {1.5, 7.5f}, {1.75, 4.375f}, {2.0, 0.0f}}},
      {"odd yoyo count ends at the end", Ease::Linear, 3, LoopType::Yoyo, 0,
       {{1.5, 5.0f}, {2.25, 2.5f}, {3.0, 10.0f}}},
      {"incremental continues each loop", Ease::Linear, 3, LoopType::Incremental, 0,
       {{0.5, 5.0f}, {1.25, 12.5f}, {2.5, 25.0f}, {3.0, 30.0f}, {3.5, 30.0f}}},
      // The delay is waited once, not again before the second loop.
      {"delay before the first loop only", Ease::Linear, 2, LoopType::Restart, 0.5f,
       {{0.25, 0.0f}, {0.5, 0.0f}, {0.75, 2.5f}, {1.5, 0.0f}, {1.75, 2.5f}, {2.5, 10.0f}}},
      // 0.3 s of delay: the 0.2 s left over in the tick that ends it already count.
      {"time left after the delay is used", Ease::Linear, 1, LoopType::Restart, 0.3f,
       {{0.25, 0.0f}, {0.5, 2.0f}, {0.75, 4.5f}, {1.25, 9.5f}, {1.5, 10.0f}}},
      {"endless loops keep going", Ease::Linear, -1, LoopType::Restart, 0,
       {{0.5, 5.0f}, {3.25, 2.5f}, {10.75, 7.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    int writes = 0;
    // Times in the table count from here, since the clock is not reset between cases.
    const double origin = runtime.time().timeAsDouble();
    Tween t = tweens.To([this] { return value; },
                        [this, &writes](float v) {
                          value = v;
                          ++writes;
                        },
                        10, 1)
                  .SetLoops(c.loops, c.loopType)
                  .SetDelay(c.delay);
    // Skipping the call for Unset is what puts the default ease to the test; passing Unset on
    // would test something else.
    if (c.ease != Ease::Unset) t.SetEase(c.ease);
    for (const auto& [at, expected] : c.expected) {
      // The small tolerance keeps a rounding error in the summed time from adding an extra frame.
      while (runtime.time().timeAsDouble() - origin + 1e-9 < at) {
        Step();
        // Nothing is written while the delay runs.
        if (runtime.time().timeAsDouble() - origin + 1e-9 < c.delay) {
          EXPECT_EQ(writes, 0);
        }
      }
      EXPECT_NEAR(value, expected, 1e-5) << "at " << at;
    }
    // The last row of each finite case lies at or after its delay plus its loops, so just the
    // endless one is still running here.
    EXPECT_EQ(t.IsActive(), c.loops < 0) << "finite tweens are killed when they complete";
    // Needed for the endless tween: its setter refers to writes, which goes out of scope with this
    // iteration.
    t.Kill();
  }
}

TEST_F(TweenManagerTest, StartValueIsReadAtStartUpNotAtCreation) {
  int reads = 0;
  // The comma expression counts the call and then returns value, so reads tells how often and when
  // the getter was asked.
  Tween t = tweens.To([&] { return ++reads, value; }, [this](float v) { value = v; }, 10, 1)
                .SetEase(Ease::Linear)
                .SetDelay(0.5f);
  Step();  // 0.25: still waiting
  EXPECT_EQ(reads, 0);
  value = 4;  // moved by someone else before the delay is over
  // The delay ends exactly on this tick with no time left over, so the start value 4 is read and
  // the value stays there.
  Step();     // 0.5: start-up
  EXPECT_EQ(reads, 1);
  EXPECT_FLOAT_EQ(value, 4);
  Step();
  // A quarter of the way from 4 to 10 is 4 + 1.5. A start value read at creation would give 2.5
  // instead.
  EXPECT_FLOAT_EQ(value, 5.5f);
  Step(4);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, IntegersRoundHalfToEven) {
  struct Case {
    int end;
    int loops;
    double at;
    int expected;
  };
  // Ties go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4. Finished loops are added
  // before rounding: 5 + 2.5 = 7.5 becomes 8, while rounding 2.5 first would give 7.
  const Case cases[] = {
      {5, 1, 0.5, 2},   // 2.5 -> 2
      {7, 1, 0.5, 4},   // 3.5 -> 4
      {3, 1, 0.5, 2},   // 1.5 -> 2
      {5, 1, 0.25, 1},  // 1.25 -> 1
      {-5, 1, 0.5, -2},
      {5, 2, 1.5, 8},  // incremental: 5 + 2.5 = 7.5 -> 8
      {5, 2, 1.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "0 -> " << c.end << " at " << c.at);
    int number = 0;
    const double origin = runtime.time().timeAsDouble();
    Tween t = tweens.To([&] { return number; }, [&](int v) { number = v; }, c.end, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, LoopType::Incremental);
    while (runtime.time().timeAsDouble() - origin + 1e-9 < c.at) Step();
    EXPECT_EQ(number, c.expected);
    // Most cases stop half way, and the setter refers to number, which ends with this iteration.
    t.Kill();
  }
}

TEST_F(TweenManagerTest, VectorsColoursAndRelativeValues) {
  Vector3 position(1, 2, 3);
  Color colour = Color::Black();
  float relative = 3;
  tweens.To([&] { return position; }, [&](const Vector3& v) { position = v; }, Vector3(3, 6, -1), 1)
      .SetEase(Ease::Linear);
  tweens.To([&] { return colour; }, [&](const Color& c) { colour = c; }, Color::White().WithAlpha(0), 1)
      .SetEase(Ease::Linear);
  // Relative turns the end value into an offset: from 3 the tween runs to 13 and passes 8 half
  // way. As an absolute end, 10 would give 6.5.
  tweens.To([&] { return relative; }, [&](float v) { relative = v; }, 10, 1).SetEase(Ease::Linear).SetRelative();
  // Half a second in, each component is midway on its own: x from 1 to 3 is 2, y from 2 to 6 is 4,
  // z from 3 to -1 is 1. Alpha fades along with the other channels.
  Step(2);
  EXPECT_FLOAT_EQ(position.x, 2);
  EXPECT_FLOAT_EQ(position.y, 4);
  EXPECT_FLOAT_EQ(position.z, 1);
  EXPECT_EQ(colour, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(relative, 8);
  Step(2);
  // The end is compared exactly, as a finished tween has to land on its target and not merely near
  // it.
  EXPECT_EQ(position, Vector3(3, 6, -1));
  EXPECT_EQ(colour, (Color{1, 1, 1, 0}));
  EXPECT_FLOAT_EQ(relative, 13);
}

TEST_F(TweenManagerTest, KillWithoutCompleteKeepsTheValue) {
  int completes = 0;
  int kills = 0;
  Tween t = FloatTween(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Step(2);
  t.Kill();
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  t.Kill(true);  // a dead handle ignores everything
  // Another full second, enough to reach 10 and complete if the kill had not held.
  Step(4);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenManagerTest, KillWithCompleteJumpsToTheEndOfTheLastLoop) {
  struct Case {
    int loops;
    LoopType type;
    float delay;
    float expected;
  };
  // The expected value is where the last loop would end, not the loop being played: three
  // incremental loops of 10 give 30, and an even number of yoyo legs ends back at 0.
  const Case cases[] = {
      {1, LoopType::Restart, 0, 10},
      {3, LoopType::Incremental, 0, 30},
      {2, LoopType::Yoyo, 0, 0},
      {3, LoopType::Yoyo, 0, 10},
      {1, LoopType::Restart, 2, 10},  // still waiting: starts up on the spot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << " loops, delay " << c.delay);
    value = 0;
    std::vector<std::string> events;
    // The completion event records the value, which proves that the final value is written before
    // OnComplete runs, and that OnKill comes after it.
    Tween t = FloatTween(10, 1)
                  .SetLoops(c.loops, c.type)
                  .SetDelay(c.delay)
                  .OnComplete([&] { events.push_back("complete at " + std::to_string(value)); })
                  .OnKill([&] { events.push_back("kill"); });
    Step();
    t.Kill(true);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(events, (std::vector<std::string>{"complete at " + std::to_string(c.expected), "kill"}));
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenManagerTest, KillWithCompleteOnAnEndlessTweenJustStops) {
  int completes = 0;
  int kills = 0;
  // Endless loops have no last value to jump to, so completing is impossible: the value stays at
  // 2.5 and OnComplete is skipped, but OnKill still runs.
  Tween t = FloatTween(10, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; }).OnKill([&] {
    ++kills;
  });
  Step();
  t.Kill(true);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenManagerTest, CallbacksComeInOrderWithinEachTick) {
  std::vector<std::string> events;
  // Reads value when the callback runs, not when it is registered, so each event shows what had
  // been written by then.
  auto record = [&](const char* what) {
    return [&events, what, this] { events.push_back(std::string(what) + " " + std::to_string(value)); };
  };
  FloatTween(10, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2)
      .OnStart(record("start"))
      .OnUpdate(record("update"))
      .OnStepComplete(record("step"))
      .OnComplete(record("complete"))
      .OnKill(record("kill"));
  Step(4);
  auto at = [](const char* what, float v) { return std::string(what) + " " + std::to_string(v); };
  // Two ticks make one loop. At 0.5 the restart has already wrapped, so the step callback sees 0
  // and not 10; at 1.0 there is no further loop, so the value stays at 10. Within a tick, update
  // comes before step, step before complete, and complete before kill.
  EXPECT_EQ(events, (std::vector<std::string>{
                        at("start", 0), at("update", 5),                         // 0.25
                        at("update", 0), at("step", 0),                          // 0.5: wraps
                        at("update", 5),                                         // 0.75
                        at("update", 10), at("step", 10), at("complete", 10),  // 1.0
                        at("kill", 10)}));
}

TEST_F(TweenManagerTest, ZeroDurationCompletesOnItsFirstTick) {
  int completes = 0;
  Tween t = FloatTween(7, 0).OnComplete([&] { ++completes; });
  // Even with no duration, creating the tween writes nothing; the value changes on the first tick.
  EXPECT_FLOAT_EQ(value, 0);
  Step();
  EXPECT_FLOAT_EQ(value, 7);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, TweensCreatedDuringATickWaitForTheNextOne) {
  float second = 0;
  int secondReads = 0;
  FloatTween(1, 0.25f).OnComplete([&] {
    tweens.To([&] { return ++secondReads, second; }, [&](float v) { second = v; }, 10, 1).SetEase(Ease::Linear);
  });
  Step();
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(secondReads, 0) << "the new tween must not start up in the tick that created it";
  // The new tween starts up here and uses the whole frame: 0.25 s of 1 s towards 10 gives 2.5.
  Step();
  EXPECT_EQ(secondReads, 1);
  EXPECT_FLOAT_EQ(second, 2.5f);
}

TEST_F(TweenManagerTest, TimeScales) {
  struct Case {
    float gameScale;
    float serviceScale;
    float tweenScale;
    bool unscaled;
    float expected;  // after one 0.25 s frame of a 1 s linear 0 -> 1 tween
  };
  // The expected value is 0.25 times the scales, with the game scale left out for unscaled tweens.
  // Game scale 0.5 and tween scale 2 would cancel out to 0.25, but unscaled the result is 0.5.
  const Case cases[] = {
      {1, 1, 1, false, 0.25f}, {0.5f, 1, 1, false, 0.125f}, {0.5f, 1, 1, true, 0.25f}, {0, 1, 1, false, 0},
      {0, 1, 1, true, 0.25f},  {1, 0.5f, 1, false, 0.125f}, {1, 1, 2, false, 0.5f},   {0.5f, 1, 2, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameScale << " " << c.serviceScale << " " << c.tweenScale << " "
                                    << c.unscaled);
    value = 0;
    runtime.time().SetTimeScale(c.gameScale);
    tweens.SetTimeScale(c.serviceScale);
    Tween t = FloatTween(1, 1).SetEase(Ease::Linear).SetTimeScale(c.tweenScale).SetUpdate(c.unscaled);
    // Step counts frames, so one frame runs here even when the game scale is 0.
    Step();
    EXPECT_FLOAT_EQ(value, c.expected);
    // At most half of the second has been played, so the tween would go on writing to value during
    // the next case.
    t.Kill();
  }
}

TEST_F(TweenManagerTest, PauseHoldsAndPlayResumes) {
  Tween t = FloatTween(1, 1).SetEase(Ease::Linear);
  Step();
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  // These two frames must not count: after Play the value goes on from 0.25, and Elapsed below
  // reports 0.5 s although a full second has passed.
  Step(2);
  EXPECT_FLOAT_EQ(value, 0.25f);
  t.Play();
  Step();
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenManagerTest, QueriesOnLoopsAndDelay) {
  // The duration covers three loops of 0.5 s and leaves out the delay of 1 s; with false it is a
  // single loop.
  Tween t = FloatTween(1, 0.5f).SetLoops(3).SetDelay(1);
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  Step(5);  // 1.25 s: 0.25 s past the delay
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  // Now at 1.75 s, so 0.75 s past the delay: one loop is finished and the second is 0.25 s in.
  Step(2);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
  Tween endless = FloatTween(1, 0.5f).SetLoops(-1);
  EXPECT_EQ(endless.Duration(), std::numeric_limits<float>::infinity());
  // A default handle refers to no tween. Queries answer false or 0, and calls on it do nothing.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Duration(), 0.0f);
  none.Kill(true);  // harmless
}

TEST_F(TweenManagerTest, ACallbackMayKillItsOwnTween) {
  int completes = 0;
  // Declared before it is assigned so that the callback can capture it by reference and find the
  // finished handle when it runs.
  Tween t;
  t = FloatTween(10, 1).SetEase(Ease::Linear).OnUpdate([&] {
    // True at the second tick, when value is exactly 5. The two remaining frames must then neither
    // move the value nor complete the tween.
    if (value >= 5) t.Kill();
  });
  t.OnComplete([&] { ++completes; });
  Step(4);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t.IsActive());

  // ... or replace its own callback while it runs.
  int first = 0;
  int second = 0;
  Tween u;
  u = FloatTween(1, 1).OnUpdate([&] {
    ++first;
    // Replaces the callback that is executing at this moment. The call in progress still finishes,
    // and the next tick goes to the new one, hence one count each.
    u.OnUpdate([&] { ++second; });
  });
  Step(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(TweenManagerTest, LinkedTweenDiesSilentlyWithItsObject) {
  GameObject* holder = runtime.CreateObject("Holder");
  int completes = 0;
  int kills = 0;
  Tween t = FloatTween(10, 1).SetEase(Ease::Linear).LinkTo(*holder).OnComplete([&] { ++completes; }).OnKill([&] {
    ++kills;
  });
  Step();
  runtime.Destroy(holder);
  // The tween ends at this tick before writing, so value keeps the 2.5 of the frame before.
  Step();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TweenManagerTest, KillAllCountsTheLiveTopLevelTweens) {
  float other = 0;
  FloatTween(1, 1);
  tweens.To([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear);
  Tween dead = FloatTween(1, 1);
  // Killed before any tick. It has to drop out of the count at once, leaving two.
  dead.Kill();
  EXPECT_EQ(tweens.ActiveCount(), 2);
  // With true the tweens are completed, so both values reach 1 although no frame was run.
  EXPECT_EQ(tweens.KillAll(true), 2);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_FLOAT_EQ(other, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// A tween's value is written after every Update and before every LateUpdate of the frame.
class PhaseProbe : public Component {
 public:
  // Keeps a reference, not a copy, so that each phase samples the current value. The watched float
  // has to outlive the probe's last update.
  explicit PhaseProbe(const float& watched) : _watched(watched) {}
  void Update() override { seenInUpdate.push_back(_watched); }
  void LateUpdate() override { seenInLateUpdate.push_back(_watched); }
  std::vector<float> seenInUpdate;
  std::vector<float> seenInLateUpdate;

 private:
  const float& _watched;
};

TEST_F(TweenManagerTest, ValueIsAppliedBetweenUpdateAndLateUpdate) {
  auto& probe = runtime.CreateObject("Probe")->AddComponent<PhaseProbe>(value);
  Step();  // the probe's Start runs here, before its first Update
  // Drops the samples of the warm-up frame, so that the lists below hold just the two frames with
  // the tween.
  probe.seenInUpdate.clear();
  probe.seenInLateUpdate.clear();
  FloatTween(1, 1).SetEase(Ease::Linear);
  Step(2);
  // Update still sees the value of the frame before, 0 and then 0.25, while LateUpdate already
  // sees the one written in the same frame, 0.25 and then 0.5.
  EXPECT_EQ(probe.seenInUpdate, (std::vector<float>{0, 0.25f}));
  EXPECT_EQ(probe.seenInLateUpdate, (std::vector<float>{0.25f, 0.5f}));
}

}  // namespace
}  // namespace orvane::platform
