/*
 * Covers what outlives what: scene changes, objects kept across them, pooled objects and
 * replaceable runtime services. Loading a scene only queues the change; the next Frame tears the
 * old scene down, runs the registered builder and raises the events. Probe writes its lifecycle
 * calls into the same log as the scene events, so one comparison checks the whole order. The pool
 * tests count how often the template is built to tell reuse from fresh construction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ObjectPool.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

namespace orvane::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Keeps a reference to the caller's log and writes to it even while being destroyed, so the vector
// has to outlive the runtime.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
  void Awake() override { _log.push_back(_name + ":Awake"); }
  void Start() override { _log.push_back(_name + ":Start"); }
  void OnDestroy() override { _log.push_back(_name + ":OnDestroy"); }
  // Waits before counting, so ticks equals the number of frames in which the routine was resumed.
  Routine Ticker() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  int ticks = 0;

 private:
  std::vector<std::string>& _log;
  std::string _name;
};

TEST(SceneManager, SingleLoadHappensNextFrameInTheDocumentedOrder) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  runtime.scenes().RegisterScene("One", [&](Runtime& r, Scene&) {
    r.CreateObject("A")->AddComponent<Probe>(log, "a");
  });
  runtime.scenes().RegisterScene("Two", [&](Runtime& r, Scene&) {
    r.CreateObject("B")->AddComponent<Probe>(log, "b");
  });
  runtime.scenes().sceneUnloaded.Add([&](Scene& s) { log.push_back("unloaded:" + s.name()); });
  runtime.scenes().activeSceneChanged.Add([&](Scene*, Scene& s) { log.push_back("active:" + s.name()); });
  runtime.scenes().sceneLoaded.Add([&](Scene& s, LoadSceneMode) { log.push_back("loaded:" + s.name()); });

  runtime.scenes().LoadScene("One");
  runtime.Frame(kFrame);
  // Drops the events of the first load, leaving only the change from One to Two to compare.
  log.clear();

  runtime.scenes().LoadScene("Two");
  EXPECT_TRUE(log.empty());
  EXPECT_NE(runtime.Find("A"), nullptr);  // still the old scene this frame
  runtime.Frame(kFrame);
  // The old objects are gone before the unload event, and the new ones are awake before the scene
  // becomes active and is reported as loaded. Start comes last, still in the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDestroy", "unloaded:One", "b:Awake", "active:Two", "loaded:Two",
                                           "b:Start"}));
  EXPECT_EQ(runtime.Find("A"), nullptr);
  EXPECT_EQ(runtime.scenes().activeScene().name(), "Two");
}

TEST(SceneManager, PersistentObjectsSurviveWithTheirRoutines) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  // Filled in by the builder of scene One, so it is usable only after the frame that performs the
  // load.
  Probe* keeper = nullptr;
  runtime.scenes().RegisterScene("One", [&](Runtime& r, Scene&) {
    GameObject* hub = r.CreateObject("Hub");
    keeper = &hub->AddComponent<Probe>(log, "hub");
    r.DontDestroyOnLoad(hub);
  });
  runtime.scenes().RegisterScene("Two", [](Runtime&, Scene&) {});
  runtime.scenes().LoadScene("One");
  runtime.Frame(kFrame);
  keeper->StartRoutine(keeper->Ticker());
  runtime.scenes().LoadScene("Two");
  runtime.Frame(kFrame);
  runtime.Frame(kFrame);
  EXPECT_NE(runtime.Find("Hub"), nullptr);
  // One tick falls in the frame that swaps the scenes and one in the next, so the change did not
  // cost the routine a step.
  EXPECT_EQ(keeper->ticks, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "hub:OnDestroy"), 0);
}

TEST(SceneManager, UnknownSceneIsReportedAndNothingChanges) {
  std::vector<std::string> errors;
  Runtime runtime;
  runtime.log().SetSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
  runtime.CreateObject("Stays");
  runtime.scenes().LoadScene("Nowhere");
  runtime.Frame(kFrame);
  // The sink accepts messages of any level, so this also rules out further output beside the one
  // report.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(runtime.Find("Stays"), nullptr);
}

TEST(ObjectPool, DespawnedObjectsAreReusedAndWarmUpPrebuilds) {
  std::vector<std::string> log;  // outlives the runtime, whose quit still logs
  Runtime runtime;
  int built = 0;
  // Runs once for each object that is really constructed, which makes the counter show whether the
  // pool had to build.
  Template label{"Label", [&](GameObject& root) {
                   ++built;
                   root.AddComponent<Probe>(log, "label");
                 }};
  auto& pool = runtime.Get<ObjectPool>();
  pool.WarmUp(label, 1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(pool.AvailableCount("Label"), 1);

  GameObject* first = pool.Spawn(label);
  // The first spawn takes the object from the warm-up; the pool is then empty, so the second has
  // to build.
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(first->activeInHierarchy());
  GameObject* second = pool.Spawn(label);
  EXPECT_EQ(built, 2);
  pool.Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.Spawn(label), first);
  pool.Despawn(second);
  pool.Despawn(second);  // twice is once
  // Only the second object is waiting here. If it were entered twice, two later spawns would
  // receive the same object.
  EXPECT_EQ(pool.AvailableCount("Label"), 1);

  GameObject* stranger = runtime.CreateObject("Stranger");
  ObjectRef<GameObject> ref = stranger->Ref();
  // This object did not come from the pool, so it is destroyed instead of being stored. The
  // reference reports that without touching the dead object.
  pool.Despawn(stranger);
  runtime.Frame(kFrame);
  EXPECT_FALSE(ref.IsAlive());
}

}  // namespace
}  // namespace orvane::platform

namespace orvane::platform {
namespace {

// Counts in a variable owned by the test, so the count can still be read after the system itself
// has been replaced.
struct Ticker : FrameSystem {
  explicit Ticker(int& ticks) : _ticks(ticks) {}
  void Tick() override { ++_ticks; }
  int& _ticks;
};

TEST(RuntimeServices, ReplacingAFrameSystemStopsTheOldOne) {
  Runtime runtime;
  int first = 0;
  int second = 0;
  runtime.Set<Ticker>(std::make_unique<Ticker>(first));
  runtime.Frame(kFrame);
  runtime.Set<Ticker>(std::make_unique<Ticker>(second));
  runtime.Frame(kFrame);
  // Had the old system stayed registered, the second frame would have raised this to 2.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Comparing addresses shows which instance Get returns; the counts, both 1, could not.
  EXPECT_EQ(&runtime.Get<Ticker>()._ticks, &second);
}

}  // namespace
}  // namespace orvane::platform
