// A shipped level's whole world (track, pickups, movers, the car) raced with the level's recorded
// proof, through the game's own pieces. Every iteration is one physics step.
//   PhysicsWorldLevel/N: the whole PhysicsWorld step (transform sync, move-to targets, write-back,
//                        debris, contact and trigger delivery).
//   BareBox2DLevel/N:    the engine's own b2World::Step inside those same steps: the same bodies
//                        in the same states, with nothing of ours around it.
// The two clock reads that time the engine's step are no part of either side but fall inside our
// step's interval, so their cost, taken back to back in the same run (clock_ns, an underestimate
// of what they cost in place), comes off ours. PhysicsWorldLevel's "ratio" is the one over the
// other from the same steps, with its goal; "ratio_raw" keeps the clock reads on our side.
// The engine calls our contact listener from inside its step (begin and end of touching), so
// that small share of our work is counted on the engine's side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BenchLevels.h"
#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/device/desktop/SilentAudioDevice.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "profile/ConfigController.h"
#include "race/Car.h"
#include "race/Level.h"
#include "race/LevelController.h"
#include "race/Mover.h"
#include "race/Rotater.h"
#include "scenes/CarTemplates.h"

namespace {

using namespace orvane;
using namespace orvane::platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMenuFrames = 60;
constexpr double kGoal = 1.10;

using bench::AssetsDir;

struct Proof {
  int car = 0;
  int finishStep = 0;
  std::vector<std::pair<int, int>> presses;  // [down, up) in physics steps from the start
  std::string error;
};

Proof ReadProof(int level) {
  Proof proof;
  const fs::path file = AssetsDir() / "Levels" / ("Level" + std::to_string(level) + ".proof.json");
  std::ifstream in(file);
  if (!in) {
    proof.error = "cannot read " + file.string();
    return proof;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.contains("Presses")) {
    proof.error = file.string() + " is not a proof";
    return proof;
  }
  proof.car = json.value("Car", 0);
  proof.finishStep = json.value("FinishStep", 0);
  for (const auto& press : json["Presses"]) proof.presses.emplace_back(press.at(0).get<int>(), press.at(1).get<int>());
  return proof;
}

// Holds the finger down as the proof says; made before the car, so it acts first in each step.
class ProofFinger : public Component {
 public:
  const Proof* proof = nullptr;
  Car* car = nullptr;
  bool armed = false;
  int step = 0;

  void FixedUpdate() override {
    if (!armed) return;
    bool want = false;
    for (const auto& [down, up] : proof->presses) want |= step >= down && step < up;
    if (want != _down) {
      _down = want;
      if (want) {
        car->InputDown();
      } else {
        car->InputUp();
      }
    }
    ++step;
  }

 private:
  bool _down = false;
};

// Stands in for the PhysicsWorld in the frame, timing each of its steps.
class TimedPhysics : public FrameSystem {
 public:
  explicit TimedPhysics(PhysicsWorld& world) : _world(world) {}
  void PhysicsStep(double h) override {
    const auto begin = Clock::now();
    _world.PhysicsStep(h);
    spent += Clock::now() - begin;
  }
  Clock::duration spent{0};

 private:
  PhysicsWorld& _world;
};

// One race of the level as the level tool runs it: the hub's configuration and garage, the car
// from its template at the start point, the level from its file, tap-to-play after the menu.
class LevelRace {
 public:
  LevelRace(int level, const Proof& proof) {
    RuntimeOptions options;
    options.assetsDir = AssetsDir();
    runtime = std::make_unique<Runtime>(options);
    Runtime& rt = *runtime;
    rt.log().SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) error = line;
    });
    rt.Set<IAudioDevice>(std::make_unique<desktop::SilentAudioDevice>());
    rt.Set<PreferenceStore>(std::make_unique<PreferenceStore>(std::make_shared<MemoryPreferenceBackend>()));
    rt.Frame(0);
    {
      Runtime::ConstructionScope scope(rt);
      GameObject* hubObject = rt.CreateObject("Hub");
      auto& config = hubObject->AddComponent<ConfigController>();
      auto& garage = hubObject->AddComponent<GarageController>();
      auto& hub = hubObject->AddComponent<ControllerManager>();
      hub.ConfigController = &config;
      hub.GarageController = &garage;
    }
    world = &rt.Get<PhysicsWorld>();
    world->SetTimeEngineStep(true);
    _timed = std::make_unique<TimedPhysics>(*world);
    rt.RemoveSystem(world);
    rt.AddSystem(_timed.get());

    finger = &rt.CreateObject("ProofFinger")->AddComponent<ProofFinger>();
    const CarDesign* design = CarTemplates::Design(proof.car);
    if (design == nullptr) {
      error = "no car " + std::to_string(proof.car);
      return;
    }
    car = rt.Instantiate(CarTemplates::MakeTemplate(*design), Vector3(0, 1, 0), Rotation::FromAngleZ(0))
              ->GetComponent<Car>();
    car->SetStartPosition(Vector2(0, 1));
    car->SetAsMyCar();
    car->FreezeCar(true);
    auto& levels = rt.CreateObject("LevelController")->AddComponent<LevelController>();
    Level* loaded = levels.LoadLevel(level, true);
    if (loaded == nullptr) {
      if (error.empty()) error = "level " + std::to_string(level) + " did not load";
      return;
    }
    car->Respawn();
    car->FreezeCar(true);
    for (int i = 0; i < kMenuFrames; ++i) Frame();
    finger->proof = &proof;
    finger->car = car;
    car->FreezeCar(false);
    finger->armed = true;
    car->StartCar();
    for (Rotater* r : loaded->RotaterList) {
      if (r) r->StartRotate();
    }
    for (Mover* m : loaded->MoverList) {
      if (m) m->StartMove();
    }
    _proofSteps = proof.finishStep;
  }
  ~LevelRace() {
    runtime->Quit();
    ControllerManager::Instance = nullptr;
  }

  void Frame() {
    runtime->Frame(kFrame);
    runtime->EndFrame();
  }
  bool Over() const { return car->IsFinished() || car->IsExploded() || finger->step > _proofSteps + 100; }

  // Frames until one more physics step has run; answers its time and the engine's share of it.
  std::pair<Clock::duration, std::chrono::nanoseconds> Step() {
    const std::uint64_t before = world->stepCount();
    const Clock::duration spent = _timed->spent;
    const std::chrono::nanoseconds engine = world->engineStepTime();
    while (world->stepCount() == before) Frame();
    return {_timed->spent - spent, world->engineStepTime() - engine};
  }

  std::string error;
  std::unique_ptr<Runtime> runtime;
  PhysicsWorld* world = nullptr;
  ProofFinger* finger = nullptr;
  Car* car = nullptr;

 private:
  std::unique_ptr<TimedPhysics> _timed;
  int _proofSteps = 0;
};

// What one clock read costs, the cheapest of a few runs of back-to-back reads.
double ClockReadSeconds() {
  constexpr int kReads = 1000;
  double best = 1;
  for (int run = 0; run < 20; ++run) {
    const auto begin = Clock::now();
    Clock::time_point last{};
    for (int i = 0; i < kReads; ++i) last = Clock::now();
    benchmark::DoNotOptimize(last);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - begin).count() / (kReads + 1));
  }
  return best;
}

// Races the level again and again; `ours` picks which time each iteration reports.
void RaceLevel(benchmark::State& state, bool ours) {
  const int level = static_cast<int>(state.range(0));
  const Proof proof = ReadProof(level);
  if (!proof.error.empty()) {
    state.SkipWithError(proof.error.c_str());
    return;
  }
  std::unique_ptr<LevelRace> race;
  const double clock = ClockReadSeconds();
  double oursSeconds = 0;
  double bareSeconds = 0;
  int finished = 0;
  for (auto _ : state) {
    if (!race || race->Over()) {
      if (race && race->car->IsFinished()) ++finished;
      race.reset();
      race = std::make_unique<LevelRace>(level, proof);
      if (!race->error.empty()) {
        state.SkipWithError(race->error.c_str());
        return;
      }
    }
    const auto [whole, engine] = race->Step();
    const double w = std::chrono::duration<double>(whole).count();
    const double e = std::chrono::duration<double>(engine).count();
    oursSeconds += w;
    bareSeconds += e;
    state.SetIterationTime(ours ? w : e);
  }
  const double steps = static_cast<double>(state.iterations());
  const double timing = 2 * clock * steps;  // the engine's two clock reads a step
  state.counters["ours_us"] = steps > 0 ? (oursSeconds - timing) / steps * 1e6 : 0;
  state.counters["bare_us"] = steps > 0 ? bareSeconds / steps * 1e6 : 0;
  state.counters["clock_ns"] = clock * 1e9;
  if (ours) {
    state.counters["ratio"] = bareSeconds > 0 ? (oursSeconds - timing) / bareSeconds : 0;
    state.counters["ratio_raw"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
    state.counters["goal"] = kGoal;
  }
  state.counters["finished_races"] = finished;
}

void PhysicsWorldLevel(benchmark::State& state) { RaceLevel(state, true); }
void BareBox2DLevel(benchmark::State& state) { RaceLevel(state, false); }

BENCHMARK(PhysicsWorldLevel)->Arg(1)->Arg(30)->Arg(60)->Arg(122)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBox2DLevel)->Arg(1)->Arg(30)->Arg(60)->Arg(122)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
