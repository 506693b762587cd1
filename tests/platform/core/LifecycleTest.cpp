/*
 * Checks when and in what order the runtime calls component hooks. Recorder components write each
 * call to a log shared within the test, so the order across objects shows as well as the order
 * within one. The frame seen here runs fixed steps, then updates, then the sweep of destroyed
 * objects, then late updates, and a component's Start comes before its first Update. Tests clear
 * the log between steps to look at a single frame or action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

namespace orvane::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records every lifecycle call as "name:Hook".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  // Logs before running the callback, so whatever the callback sets off appears after this Update
  // in the log.
  void Update() override {
    Add("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

  // Optional work to do inside Update, used to create or destroy objects in the middle of a frame.
  std::function<void()> onUpdate;

 private:
  void Add(const char* hook) { _log.push_back(_name + ":" + hook); }
  std::vector<std::string>& _log;
  std::string _name;
};

// The colon is part of the match; without it, asking for Update would also return FixedUpdate and
// LateUpdate lines.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& line : log) {
    if (line.ends_with(":" + hook)) out.push_back(line);
  }
  return out;
}

// Awake and OnEnable run as a pair for each component, parent first, before Instantiate returns.
// Start waits for the next frame, where both Starts come before the first Update.
TEST(Lifecycle, TreeBuiltTogetherAwakesAllBeforeAnyStart) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  Template recipe{"Root", [&](GameObject& root) {
                    root.AddComponent<Recorder>(log, "a");
                    GameObject* child = runtime.CreateObject("Child", &root);
                    child->AddComponent<Recorder>(log, "b");
                  }};
  runtime.Instantiate(recipe);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
  log.clear();
  runtime.Frame(kFrame);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "a:Start");
  EXPECT_EQ(log[1], "b:Start");
  EXPECT_EQ(log[2], "a:Update");
}

TEST(Lifecycle, FramePhasesRunInOrderWithFixedStepsFromGameTime) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  runtime.CreateObject("A")->AddComponent<Recorder>(log, "a");
  runtime.Frame(kFrame);  // first frame: dt 0, no fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));

  // Steady 1/60 frames with a 0.02 step: fixed steps come 1,1,1,0,... (5 per 6 frames).
  int fixed = 0;
  for (int i = 0; i < 6; ++i) {
    log.clear();
    runtime.Frame(kFrame);
    auto steps = Only(log, "FixedUpdate");
    fixed += static_cast<int>(steps.size());
    // Some frames have no fixed step, so the order can be checked only in those that do.
    if (!steps.empty()) {
      EXPECT_EQ(log.front(), "a:FixedUpdate");
    }
    EXPECT_EQ(log.back(), "a:LateUpdate");
  }
  EXPECT_EQ(fixed, 5);
  // The first frame added no time, so the clock shows 6 / 60 = 0.1 s after seven frames.
  EXPECT_NEAR(runtime.time().timeAsDouble(), 0.1, 1e-9);
}

TEST(Lifecycle, HitchIsCappedAndRunsSeveralFixedSteps) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  runtime.CreateObject("A")->AddComponent<Recorder>(log, "a");
  runtime.Frame(kFrame);
  log.clear();
  runtime.Frame(1.0);  // capped to 1/3 s
  EXPECT_NEAR(runtime.time().timeAsDouble(), 1.0 / 3.0, 1e-9);
  EXPECT_EQ(Only(log, "FixedUpdate").size(), 16u);
}

// The new object awakes in the middle of the spawner's Update and starts in the same frame, but
// misses that frame's Update round; its first Update comes a frame later.
TEST(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  auto& spawner = runtime.CreateObject("Spawner")->AddComponent<Recorder>(log, "s");
  bool spawned = false;
  spawner.onUpdate = [&] {
    // Without this guard the second frame would spawn another object and log more hooks.
    if (spawned) return;
    spawned = true;
    runtime.CreateObject("New")->AddComponent<Recorder>(log, "n");
  };
  runtime.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "n:Awake",
                                           "n:OnEnable", "n:Start", "s:LateUpdate", "n:LateUpdate"}));
  log.clear();
  runtime.Frame(kFrame);
  EXPECT_EQ(Only(log, "Update"), (std::vector<std::string>{"s:Update", "n:Update"}));
}

// Being switched off through a parent counts as a disable and an enable, while Start runs once in
// a component's life.
TEST(Lifecycle, DeactivatingParentDisablesChildrenAndReactivationDoesNotRestart) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  GameObject* child = runtime.CreateObject("Child", parent);
  child->AddComponent<Recorder>(log, "c");
  runtime.Frame(kFrame);
  log.clear();

  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
  // The child's own flag is untouched; only its effective state follows the parent, which is why
  // switching the parent back on is enough to revive it.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  runtime.Frame(kFrame);
  EXPECT_TRUE(Only(log, "Update").empty());

  log.clear();
  parent->SetActive(true);
  runtime.Frame(kFrame);
  EXPECT_EQ(log.front(), "c:OnEnable");
  EXPECT_TRUE(Only(log, "Start").empty());
  EXPECT_EQ(Only(log, "Update").size(), 1u);
}

// Adding a component to an inactive object calls no hook at all. Activation then runs Awake and
// OnEnable at once, without waiting for a frame. An object destroyed before it ever awoke gets no
// OnDisable or OnDestroy either.
TEST(Lifecycle, InactiveObjectAwakesOnFirstActivationAndNeverIfDestroyedBefore) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  GameObject* hidden = runtime.CreateObject("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>(log, "h");
  GameObject* never = runtime.CreateObject("Never");
  never->SetActive(false);
  never->AddComponent<Recorder>(log, "x");
  runtime.Frame(kFrame);
  EXPECT_TRUE(log.empty());

  hidden->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"h:Awake", "h:OnEnable"}));
  runtime.Destroy(never);
  runtime.Frame(kFrame);
  for (const auto& line : log) EXPECT_FALSE(line.starts_with("x:")) << line;
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  GameObject* object = runtime.CreateObject("A");
  {
    // The scope holds the hooks back until it closes, so the component is already disabled when
    // they are due. Awake runs all the same; OnEnable and Start wait for the component to be
    // enabled.
    Runtime::ConstructionScope scope(runtime);
    object->AddComponent<Recorder>(log, "a").SetEnabled(false);
  }
  runtime.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
  object->GetComponent<Recorder>()->SetEnabled(true);
  runtime.Frame(kFrame);
  // The log was not cleared, so index 0 is still the Awake from before.
  EXPECT_EQ(log[1], "a:OnEnable");
  EXPECT_EQ(log[2], "a:Start");
}

// The killer was created last and updates last, so victim and child still get their Update in that
// frame. The sweep comes before LateUpdate, which neither of them sees. Each object finishes its
// own disable and destroy before the next begins, parent first.
TEST(Lifecycle, DestroyIsDeferredToTheSweepAndGoesDisableThenDestroy) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  GameObject* victim = runtime.CreateObject("Victim");
  victim->AddComponent<Recorder>(log, "v");
  GameObject* child = runtime.CreateObject("Child", victim);
  child->AddComponent<Recorder>(log, "c");
  auto& killer = runtime.CreateObject("Killer")->AddComponent<Recorder>(log, "k");
  runtime.Frame(kFrame);
  // A ref can still be asked after the object is gone, which a raw pointer can't.
  ObjectRef<GameObject> ref = victim->Ref();
  killer.onUpdate = [&] {
    if (GameObject* v = ref.Get()) {
      runtime.Destroy(v);
      EXPECT_TRUE(ref.IsAlive());  // still valid until the sweep
    }
  };
  log.clear();
  runtime.Frame(kFrame);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(log, (std::vector<std::string>{"v:Update", "c:Update", "k:Update", "v:OnDisable", "v:OnDestroy",
                                           "c:OnDisable", "c:OnDestroy", "k:LateUpdate"}));
}

// The delay counts from the game time of the Destroy call: 0.5 s at 1/60 s per frame is 30 frames.
TEST(Lifecycle, DelayedDestroyUsesGameTime) {
  Runtime runtime;
  GameObject* object = runtime.CreateObject("Temp");
  ObjectRef<GameObject> ref = object->Ref();
  runtime.Frame(kFrame);
  runtime.Destroy(object, 0.5);
  int frames = 0;
  // The limit of 100 frames keeps the test from running forever if the object is never destroyed.
  while (ref.IsAlive() && frames < 100) {
    runtime.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
}

TEST(Lifecycle, QuitDisablesThenDestroysEverything) {
  std::vector<std::string> log;
  {
    // Leaving this block destroys the runtime, and that is what triggers the quit. The log lives
    // outside so it can be read afterwards, and clearing it leaves only the hooks called by the
    // quit.
    Runtime runtime;
    runtime.CreateObject("A")->AddComponent<Recorder>(log, "a");
    runtime.Frame(kFrame);
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
}  // namespace orvane::platform
