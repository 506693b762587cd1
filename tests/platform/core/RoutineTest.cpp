/*
 * Tests coroutines that belong to a component and are driven by Runtime::Frame. Starting a routine
 * runs it at once up to its first unmet wait; later frames resume it between Update and
 * LateUpdate. Owner writes each event into one log, so the tests read the order of steps from the
 * sequence of strings. Time and frame count come from the runtime, which makes the expected frame
 * numbers exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace orvane::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Owner : public Component {
 public:
  std::vector<std::string> log;
  Routine Wait(double seconds) {
    log.push_back("begin");
    co_await WaitSeconds{seconds};
    // Records the frame in which the wait ended, which the timing test compares with its own
    // calculation.
    log.push_back("after@" + std::to_string(runtime().time().frameCount()));
  }
  Routine Frames() {
    co_await NextFrame{};
    log.push_back("f" + std::to_string(runtime().time().frameCount()));
    co_await NextFrame{};
    log.push_back("f" + std::to_string(runtime().time().frameCount()));
  }
  // Takes a pointer so the test can change the flag while the routine is suspended; the flag must
  // live as long as the wait does.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("until");
  }
  Routine Child() {
    log.push_back("child-begin");
    co_await NextFrame{};
    log.push_back("child-end");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent-end");
  }
  // Has no end of its own, so it goes away only when something stops it from outside.
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      log.push_back("tick");
    }
  }
  void Update() override { log.push_back("update"); }
  void LateUpdate() override { log.push_back("late"); }
};

struct Fixture {
  Runtime runtime;
  Owner* owner;
  Fixture() {
    owner = &runtime.CreateObject("Owner")->AddComponent<Owner>();
    // Runs the first frame before a test begins, so the next one has frame count 2. Clearing the
    // log afterwards drops what that frame wrote.
    runtime.Frame(kFrame);
    owner->log.clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
};

TEST(Routine, RunsSynchronouslyToFirstWaitAndResumesAfterUpdateBeforeLateUpdate) {
  Fixture f;
  f.owner->StartRoutine(f.owner->Frames());
  // Empty because Frames waits before it logs anything.
  EXPECT_TRUE(f.owner->log.empty());
  f.Frames(1);
  EXPECT_EQ(f.owner->log, (std::vector<std::string>{"update", "f2", "late"}));
  f.Frames(1);
  EXPECT_EQ(f.owner->log.back(), "late");
  EXPECT_EQ(f.owner->log[f.owner->log.size() - 2], "f3");
}

TEST(Routine, WaitSecondsCountsGameTimeFromTheEndOfTheYieldFrame) {
  // Started in the frame with time 0; waiting starts at the next frame's time (1/60), so
  // 0.49 s later is the frame with time 31/60 (frame count 32, as the first frame counts 1).
  Fixture f;
  f.owner->StartRoutine(f.owner->Wait(0.49));
  EXPECT_EQ(f.owner->log, (std::vector<std::string>{"begin"}));
  f.owner->log.clear();
  for (int i = 0; i < 40; ++i) f.Frames(1);
  std::string after;
  for (const auto& line : f.owner->log) {
    if (line.starts_with("after@")) after = line;
  }
  // Waiting begins at 1/60, so it is due at about 0.5067 s. Frame 31 has time 30/60 = 0.5, just
  // too early; frame 32 has 31/60, about 0.5167.
  EXPECT_EQ(after, "after@32");
}

TEST(Routine, WaitSecondsFollowsTimeScale) {
  Fixture f;
  f.runtime.time().SetTimeScale(0.5f);
  f.owner->StartRoutine(f.owner->Wait(0.49));
  auto resumed = [&] {
    return std::any_of(f.owner->log.begin(), f.owner->log.end(), [](const std::string& l) { return l.starts_with("after@"); });
  };
  int frames = 0;
  // The cap of 200 frames turns a routine that never resumes into a failed check instead of an
  // endless loop.
  while (!resumed() && frames < 200) {
    f.Frames(1);
    ++frames;
  }
  // At half speed a frame adds 1/120 s of game time: 0.49 * 120 = 58.8, so 59 frames, plus one for
  // the yield.
  EXPECT_EQ(frames, 60);  // twice the frames: 0.98 s of real time plus the yield frame
}

TEST(Routine, WaitUntilAlreadyTrueContinuesAtOnce) {
  Fixture f;
  bool flag = true;
  f.owner->StartRoutine(f.owner->Until(&flag));
  // The condition already holds, so the routine finishes inside StartRoutine without a frame.
  EXPECT_EQ(f.owner->log, (std::vector<std::string>{"until"}));

  f.owner->log.clear();
  flag = false;
  f.owner->StartRoutine(f.owner->Until(&flag));
  f.Frames(3);
  EXPECT_EQ(std::count(f.owner->log.begin(), f.owner->log.end(), "until"), 0);
  flag = true;
  f.Frames(1);
  EXPECT_EQ(std::count(f.owner->log.begin(), f.owner->log.end(), "until"), 1);
}

TEST(Routine, NestedRoutineRunsInsideItsParent) {
  Fixture f;
  f.owner->StartRoutine(f.owner->Parent());
  EXPECT_EQ(f.owner->log, (std::vector<std::string>{"child-begin"}));
  f.Frames(1);
  // The parent goes on in the same frame in which its child ends; nesting costs no extra frame.
  EXPECT_EQ(f.owner->log, (std::vector<std::string>{"child-begin", "update", "child-end", "parent-end", "late"}));
  EXPECT_EQ(f.runtime.routines().ActiveCount(), 0u);
}

TEST(Routine, StopsWhenOwnerObjectDeactivatedOrDestroyedButNotWhenComponentDisabled) {
  Fixture f;
  auto ticks = [&] { return std::count(f.owner->log.begin(), f.owner->log.end(), "tick"); };

  f.owner->StartRoutine(f.owner->Forever());
  // Disabling the component does not stop its routines: two frames still give two ticks.
  f.owner->SetEnabled(false);
  f.Frames(2);
  EXPECT_EQ(ticks(), 2);

  f.owner->gameObject().SetActive(false);
  f.Frames(2);
  EXPECT_EQ(ticks(), 2);
  f.owner->gameObject().SetActive(true);
  f.Frames(2);
  EXPECT_EQ(ticks(), 2);  // stopped for good

  f.owner->StartRoutine(f.owner->Forever());
  f.Frames(1);
  EXPECT_EQ(ticks(), 3);
  // From here on only the runtime is queried, since the owner behind the pointer is being
  // destroyed.
  f.runtime.Destroy(&f.owner->gameObject());
  f.Frames(3);
  EXPECT_EQ(f.runtime.routines().ActiveCount(), 0u);
}

TEST(Routine, CannotStartOnInactiveObject) {
  // Declared before the fixture so that it outlives the runtime whose log sink refers to it.
  std::vector<std::string> errors;
  Fixture f;
  f.runtime.log().SetSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  f.owner->gameObject().SetActive(false);
  // 0 is the id returned when nothing was started.
  EXPECT_EQ(f.owner->StartRoutine(f.owner->Forever()), 0u);
  EXPECT_EQ(errors.size(), 1u);
}

class SelfStopper : public Component {
 public:
  int after = 0;
  Routine Body() {
    co_await NextFrame{};
    gameObject().SetActive(false);  // stops this very routine while it runs
    ++after;
    co_await NextFrame{};
    ++after;
  }
};

TEST(Routine, RoutineThatDeactivatesItsOwnObjectFinishesTheCurrentStepOnly) {
  Runtime runtime;
  auto& c = runtime.CreateObject("S")->AddComponent<SelfStopper>();
  runtime.Frame(kFrame);
  c.StartRoutine(c.Body());
  for (int i = 0; i < 4; ++i) runtime.Frame(kFrame);
  // The step in progress runs on to its next wait, giving the first increment; the second would
  // need a resume that no longer comes.
  EXPECT_EQ(c.after, 1);
  EXPECT_EQ(runtime.routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace orvane::platform
