/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and plays them back. A
 * test builds a sequence from tweens that write to the fixture's floats, runs fixed 0.25 s frames
 * with Step or StepTo, and compares the floats and the log in fired with values worked out by
 * hand. The clock is not reset inside a test, so the times to check have to rise. Building comes
 * first, because a sequence refuses additions once it has ticked.
 */
#include "platform/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "TweenFixture.h"

namespace orvane::platform {
namespace {

class SequenceTest : public TweenFixture {
 protected:
  // The tween holds target by reference, so the float has to outlive it. Linear ease keeps
  // expected values plain proportions of the elapsed time.
  Tween Linear(float& target, float end, float duration) {
    return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // The closure keeps its own copy of what and appends it when it runs, so fired shows both which
  // callbacks ran and in what order.
  std::function<void()> Record(std::string what) {
    return [this, what] { fired.push_back(what); };
  }

  float x = 0;
  float y = 0;
  float z = 0;
  std::vector<std::string> fired;
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksLandWhereExpected) {
  // Starting z away from zero tells "not written yet" (-1) apart from "half way from -1 to 1" (0
  // at 0.75).
  z = -1;
  Sequence s = tweens.CreateSequence();
  s.Append(Linear(x, 1, 1))           // [0, 1]
      .Join(Linear(y, 1, 0.5f))       // [0, 0.5]
      .Append(Linear(x, 3, 1))        // [1, 2], starts from wherever x is at 1
      .Insert(0.5f, Linear(z, 1, 0.5f))  // [0.5, 1]
      .InsertCallback(0.75f, Record("at 0.75"))
      .AppendCallback(Record("after the tweens"))  // at 2
      .AppendInterval(0.5f)
      .OnComplete(Record("complete"));
  // Two appended tweens of 1 s plus the trailing 0.5 s gap give 2.5. The joined and inserted
  // tweens end at 0.5 and 1, inside that span, and add nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  struct Check {
    double at;
    float x, y, z;
    std::vector<std::string> fired;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> first{"at 0.75"};
  const std::vector<std::string> both{"at 0.75", "after the tweens"};
  const Check checks[] = {
      {0.25, 0.25f, 0.5f, -1, none},  // z's tween is not reached yet: untouched
      {0.5, 0.5f, 1, -1, none},       // reached: reads -1 now
      {0.75, 0.75f, 1, 0, first},
      {1.0, 1, 1, 1, first},
      {1.25, 1.5f, 1, 1, first},  // the second x tween read 1, not the 0 of creation time
      {2.0, 3, 1, 1, both},
      {2.25, 3, 1, 1, both},
  };
  // Rows have to stay in time order: StepTo cannot go back, and fired keeps growing from row to
  // row.
  for (const Check& c : checks) {
    StepTo(c.at);
    SCOPED_TRACE(testing::Message() << "at " << c.at);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_FLOAT_EQ(z, c.z);
    EXPECT_EQ(fired, c.fired);
  }
  // The last row was at 2.25, inside the trailing interval. With no tween left to run, the gap
  // alone keeps the sequence alive until 2.5.
  EXPECT_TRUE(s.IsActive());
  StepTo(2.5);
  EXPECT_EQ(fired.back(), "complete");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependShiftsWhatIsAlreadyInside) {
  Sequence s = tweens.CreateSequence();
  s.Append(Linear(x, 1, 1))           // ends up at [1, 2]
      .PrependInterval(0.5f)          // [0.5, 1]
      .Prepend(Linear(y, 1, 0.5f))    // [0, 0.5]
      .InsertCallback(1.5f, Record("1.5"));
  // The x tween starts out at [0, 1]; the interval pushes it to [0.5, 1.5] and the prepended y
  // tween to [1, 2], hence a total of 2.
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  StepTo(0.25);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_FLOAT_EQ(x, 0);
  // 1.5 is half way through the shifted x tween, and the inserted callback sits on that same
  // instant because it was placed after the shifts.
  StepTo(1.5);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(fired, std::vector<std::string>{"1.5"});
}

TEST_F(SequenceTest, LoopsApplyToTheWholeTimeline) {
  struct Case {
    const char* name;
    LoopType type;
    std::vector<std::pair<double, float>> values;
    int startCallbacks;  // the callback at 0
    int endCallbacks;    // the callback at the end of the timeline
  };
  const Case cases[] = {
      // A restart puts the child back to its start at the wrap.
      {"restart", LoopType::Restart, {{0.5, 0.5f}, {1.0, 0}, {1.25, 0.25f}, {2.0, 1}}, 2, 2},
      // Back legs mirror the playhead and fire no callbacks.
      {"yoyo", LoopType::Yoyo, {{0.5, 0.5f}, {1.0, 1}, {1.25, 0.75f}, {1.75, 0.25f}, {2.0, 0}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The restart case leaves x at 1, and a child reads its start value when it starts up, so x
    // has to be put back first.
    x = 0;
    int starts = 0;
    int ends = 0;
    int completes = 0;
    // The clock runs on from one case to the next, so the times in the table are offsets from
    // here.
    const double origin = runtime.time().timeAsDouble();
    Sequence s = tweens.CreateSequence();
    s.PrependCallback([&] { ++starts; })
        .Append(Linear(x, 1, 1))
        .AppendCallback([&] { ++ends; })
        .SetLoops(2, c.type)
        .OnComplete([&] { ++completes; });
    for (const auto& [at, expected] : c.values) {
      StepTo(origin + at);
      EXPECT_FLOAT_EQ(x, expected) << "at " << at;
    }
    // With Restart both passes run forward over both callbacks, giving 2 and 2. With Yoyo the
    // second pass runs backwards, so both counts stay at 1.
    EXPECT_EQ(starts, c.startCallbacks);
    EXPECT_EQ(ends, c.endCallbacks);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, DelayIsWaitedOnceBeforeEndlessLoops) {
  Sequence s = tweens.CreateSequence();
  s.Append(Linear(x, 1, 0.5f)).SetDelay(0.5f).SetLoops(-1, LoopType::Restart);
  // Laps of 0.5 s start at 0.5. At 1.0 the first lap wraps to 0; at 3.25, 2.75 s have been played,
  // which is five laps and 0.25 s, so x is half way again.
  const std::pair<double, float> expected[] = {{0.25, 0}, {0.5, 0}, {0.75, 0.5f}, {1.0, 0}, {1.25, 0.5f}, {3.25, 0.5f}};
  for (const auto& [at, value] : expected) {
    StepTo(at);
    EXPECT_FLOAT_EQ(x, value) << "at " << at;
  }
  EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, SequenceEaseRemapsThePlayheadChildrenKeepTheirOwn) {
  Sequence eased = tweens.CreateSequence();
  eased.Append(Linear(x, 1, 1)).SetEase(Ease::OutQuad);
  // A child with the default ease inside a (Linear) sequence keeps OutQuad.
  Sequence plain = tweens.CreateSequence();
  // No SetEase here, on purpose. Half way through its 2 s the default ease gives 0.9 * 0.75 =
  // 0.675, where a linear child would stand at 0.45.
  plain.Append(tweens.To([this] { return y; }, [this](float v) { y = v; }, 0.9f, 2));
  StepTo(0.5);
  // OutQuad maps half the time to 1 - 0.5 * 0.5 = 0.75 of the timeline, and the linear child shows
  // that playhead unchanged.
  EXPECT_FLOAT_EQ(x, 0.75f);
  StepTo(1.0);
  EXPECT_FLOAT_EQ(y, 0.675f);
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestOfTheTimeline) {
  int completes = 0;
  int kills = 0;
  Tween first = Linear(x, 1, 1);
  Tween second = Linear(y, 2, 1);
  Sequence s = tweens.CreateSequence();
  s.Append(first)
      .AppendInterval(0.5f)
      .AppendCallback(Record("at 1.5"))
      .Append(second)
      .OnComplete([&] { ++completes; })
      .OnKill([&] { ++kills; });
  // One frame leaves x at 0.25 with second not started, so the completing kill has to finish one
  // child, run the callback, and start and finish the other.
  Step();
  s.Kill(true);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_EQ(fired, std::vector<std::string>{"at 1.5"});
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
}

TEST_F(SequenceTest, KillWithoutCompleteLeavesEverythingWhereItIs) {
  int completes = 0;
  Tween child = Linear(x, 1, 1);
  Sequence s = tweens.CreateSequence();
  s.Append(child).AppendCallback(Record("end")).OnComplete([&] { ++completes; });
  // Half of the child's second is played. The four frames after the kill would carry it past its
  // end if anything were still running.
  Step(2);
  s.Kill();
  Step(4);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreControlledOnlyThroughTheirSequence) {
  GameObject* owner = runtime.CreateObject("Owner");
  // The target is set so that KillTweensOf would have something to match; the 0 below shows that a
  // nested tween is passed over.
  Tween child = Linear(x, 1, 1).SetTarget(*owner);
  Sequence s = tweens.CreateSequence();
  s.Append(child);
  EXPECT_EQ(tweens.KillTweensOf(*owner), 0);
  Step();
  // Both calls are refused with one warning each, and the child keeps its place in the sequence.
  child.Kill();
  child.Pause();
  EXPECT_EQ(warnings.size(), 2u);
  Step();
  // Two frames of 0.25 s were played, so neither the kill nor the pause held the child back.
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(child.IsActive());
  // The sequence counts as one; its child is not counted separately.
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(SequenceTest, BuildingRules) {
  // Nothing in it: killed at its first tick.
  int emptyKills = 0;
  Sequence empty = tweens.CreateSequence();
  empty.OnKill([&] { ++emptyKills; });
  Step();
  EXPECT_FALSE(empty.IsActive());
  EXPECT_EQ(emptyKills, 1);
  EXPECT_EQ(warnings.size(), 1u);

  // Locked after its first tick.
  Sequence s = tweens.CreateSequence();
  s.Append(Linear(x, 1, 1));
  Step();
  // The refused tween leaves the duration at 1 and adds the second warning.
  s.Append(Linear(y, 1, 1));
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  EXPECT_EQ(warnings.size(), 2u);

  // A tween that already ran, or one already in a sequence, cannot be added.
  Tween running = Linear(z, 1, 1);
  // This tick starts the tween up, which is what makes it unfit for a sequence.
  Step();
  Sequence other = tweens.CreateSequence();
  other.Append(running);
  Tween taken = Linear(z, 2, 1);
  Sequence owner = tweens.CreateSequence();
  owner.Append(taken);
  other.Append(taken);
  // One warning each for the empty sequence, the late append, the running tween and the tween that
  // already had an owner.
  EXPECT_EQ(warnings.size(), 4u);
  EXPECT_FLOAT_EQ(other.Duration(), 0);
  EXPECT_FLOAT_EQ(owner.Duration(), 1);
}

TEST_F(SequenceTest, ChildWhoseTargetDiesIsDroppedTheRestPlaysOn) {
  GameObject* doomed = runtime.CreateObject("Doomed");
  int completes = 0;
  Sequence s = tweens.CreateSequence();
  s.Append(Linear(x, 1, 1).LinkTo(*doomed)).Join(Linear(y, 1, 1)).OnComplete([&] { ++completes; });
  Step();
  runtime.Destroy(doomed);
  // Three more frames bring the time to 1.0: y finishes and the sequence completes, while x stays
  // at the 0.25 it had when its object was destroyed.
  Step(3);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(completes, 1);

  // With nothing left to play and nobody waiting, the sequence goes with its target.
  GameObject* only = runtime.CreateObject("Only");
  int kills = 0;
  Sequence lone = tweens.CreateSequence();
  // Only OnKill is registered. Unlike the sequence above, this one has no sibling tween and no
  // completion callback to play on for.
  lone.Append(Linear(z, 1, 1).LinkTo(*only)).OnKill([&] { ++kills; });
  Step();
  runtime.Destroy(only);
  Step();
  EXPECT_FALSE(lone.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_FLOAT_EQ(z, 0.25f);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  Sequence inner = tweens.CreateSequence();
  // The second x tween reads 1 when it starts, so inner carries x from 0 through 1 to 2 in 1 s.
  inner.Append(Linear(x, 1, 0.5f)).Append(Linear(x, 2, 0.5f));
  Sequence outer = tweens.CreateSequence();
  outer.AppendInterval(0.5f).Append(inner).Join(Linear(y, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
  // A single loop is the 0.5 s gap plus inner's 1 s. The joined y tween starts together with inner
  // and ends earlier.
  EXPECT_FLOAT_EQ(outer.Duration(false), 1.5f);
  // The second lap mirrors the first: 2.25 is 0.75 s into the way back, so the playhead stands at
  // 0.75 and both values match the row for 0.75.
  const std::pair<double, std::pair<float, float>> expected[] = {
      {0.5, {0, 0}}, {0.75, {0.5f, 0.5f}}, {1.25, {1.5f, 1}}, {1.5, {2, 1}}, {2.25, {0.5f, 0.5f}}, {3.0, {0, 0}}};
  for (const auto& [at, values] : expected) {
    StepTo(at);
    EXPECT_FLOAT_EQ(x, values.first) << "at " << at;
    EXPECT_FLOAT_EQ(y, values.second) << "at " << at;
  }
  EXPECT_FALSE(outer.IsActive());
}

}  // namespace
}  // namespace orvane::platform
