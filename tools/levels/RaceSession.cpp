#include "RaceSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "InputFeeder.h"
#include "LevelProof.h"
#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/device/desktop/SilentAudioDevice.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/physics/DebrisBody3D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "profile/ConfigController.h"
#include "race/Car.h"
#include "race/Gold.h"
#include "race/Key.h"
#include "race/Level.h"
#include "race/LevelController.h"
#include "race/LevelLoader.h"
#include "race/LevelParser.h"
#include "race/Mover.h"
#include "race/Rotater.h"
#include "race/CarShadow.h"
#include "race/Spinner.h"
#include "race/WheelSpinner.h"
#include "scenes/CarTemplates.h"

namespace orvane::levels {

using namespace platform;

const char* OutcomeName(RaceOutcome outcome) {
  switch (outcome) {
    case RaceOutcome::Finished:
      return "finished";
    case RaceOutcome::Exploded:
      return "exploded";
    case RaceOutcome::TimedOut:
      return "timed out";
    case RaceOutcome::Fell:
      return "fell off the track";
    case RaceOutcome::Stalled:
      return "stalled";
    case RaceOutcome::NotLoaded:
      return "not loaded";
  }
  return "?";
}

RaceSession::RaceSession(const std::filesystem::path& assetsDir, const RaceSetup& setup) : _setup(setup) {
  RuntimeOptions options;
  options.assetsDir = assetsDir;
  _runtime = std::make_unique<Runtime>(options);
  Runtime& rt = *_runtime;
  // The game switches its log off at start-up; the tap still hears every warning and error.
  rt.log().SetSink([](LogLevel, std::string_view) {});
  rt.log().SetTap([this](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error || level == LogLevel::Warning) _errors.emplace_back(line);
  });
  rt.Set<IAudioDevice>(std::make_unique<desktop::SilentAudioDevice>());
  rt.Set<PreferenceStore>(std::make_unique<PreferenceStore>(std::make_shared<MemoryPreferenceBackend>()));
  rt.Frame(0);  // the first frame has no delta

  // The hub's configuration and garage give the car its stats, as in the game.
  Runtime::ConstructionScope scope(rt);
  GameObject* hubObject = rt.CreateObject("Hub");
  auto& config = hubObject->AddComponent<ConfigController>();
  auto& garage = hubObject->AddComponent<GarageController>();
  auto& hub = hubObject->AddComponent<ControllerManager>();
  hub.ConfigController = &config;
  hub.GarageController = &garage;
}

RaceSession::~RaceSession() {
  if (_runtime) _runtime->Quit();
  ControllerManager::Instance = nullptr;
}

bool RaceSession::BuildCar() {
  Runtime& rt = *_runtime;
  const CarDesign* design = CarTemplates::Design(_setup.CarId);
  if (design == nullptr) {
    _errors.push_back("no car " + std::to_string(_setup.CarId));
    return false;
  }
  // The feeder first: its physics step runs before the car's.
  _feeder = &rt.CreateObject("InputFeeder")->AddComponent<InputFeeder>();
  GameObject* object =
      rt.Instantiate(CarTemplates::MakeTemplate(*design), Vector3(StartX, StartY, 0), Rotation::FromAngleZ(0));
  _car = object != nullptr ? object->GetComponent<Car>() : nullptr;
  if (_car == nullptr) {
    _errors.push_back("the car template built no car");
    return false;
  }
  _car->SetStartPosition(Vector2(StartX, StartY));
  _car->SetAsMyCar();
  _car->FreezeCar(true);
  return true;
}

double RaceSession::NextFrameSeconds() const { return _setup.FrameLength ? _setup.FrameLength() : _setup.FrameSeconds; }

Controller RaceSession::Replay(const InputTrace& trace) {
  return [trace, next = std::size_t{0}, down = false](const CarState& state) mutable {
    const auto& presses = trace.Presses();
    while (next < presses.size() && state.Step >= presses[next].Up) {
      ++next;
      down = false;
    }
    if (next < presses.size() && state.Step >= presses[next].Down) down = true;
    return down;
  };
}

std::string RaceSession::CheckLevelText(const std::string& text, const std::string& source) {
  // The loader then finds the same text already parsed.
  return LevelParser::ParseKept(text, source).error;
}

RaceResult RaceSession::RunLevel(const std::filesystem::path& assetsDir, int level, const Controller& controller,
                                 const RaceSetup& setup) {
  RaceSession session(assetsDir, setup);
  RaceResult result;
  if (!session.BuildCar()) {
    result.Error = session._errors.empty() ? "no car" : session._errors.front();
    return result;
  }
  Runtime& rt = *session._runtime;
  GameObject* controllerObject = rt.CreateObject("LevelController");
  auto& levels = controllerObject->AddComponent<LevelController>();
  levels.SetBuildLooks(setup.Looks);
  // A missing or broken file would quietly play the flat stand-in track; a proof must fail
  // instead, naming the file and the piece.
  const std::string resource = LevelController::ResourcePath(level);
  const std::optional<std::filesystem::path> file = Resources(rt).Resolve(resource);
  bool read = false;
  const std::string text = file ? ReadText(*file, &read) : std::string();
  if (!read) {
    result.Error = resource + " does not exist";
    return result;
  }
  if (std::string error = CheckLevelText(text, file->string()); !error.empty()) {
    result.Error = std::move(error);
    return result;
  }
  session._errors.clear();
  // Read once: the level is built from the text just checked.
  session._level = levels.LoadLevelText(level, text, resource, true);
  if (session._level == nullptr || !session._errors.empty()) {
    result.Error = session._errors.empty() ? "the level did not load" : session._errors.front();
    return result;
  }
  return session.Race(controller);
}

RaceResult RaceSession::RunText(const std::string& text, const Controller& controller, const RaceSetup& setup) {
  RaceSession session({}, setup);
  RaceResult result;
  if (!session.BuildCar()) {
    result.Error = session._errors.empty() ? "no car" : session._errors.front();
    return result;
  }
  LevelLoadOptions options;
  options.Looks = setup.Looks;
  LevelLoadResult loaded = LevelLoader::LoadText(*session._runtime, text, "level", nullptr, options);
  if (!loaded.ok()) {
    result.Error = loaded.error;
    return result;
  }
  session._level = loaded.level;
  return session.Race(controller);
}

void RaceSession::SwitchOffDisplayOnly() {
  // Nothing is drawn or heard, and none of these touches the car, the track or the shared random
  // generator: wheel models turning, coins and keys turning, the car's shadow, particles, and the
  // splinters of broken boxes and glass. A key's own update only turns its model; its pickup is a
  // physics callback, which reaches disabled components too.
  const Runtime& rt = *_runtime;
  for (WheelSpinner* c : rt.FindObjectsOfType<WheelSpinner>(true)) c->SetEnabled(false);
  for (Spinner* c : rt.FindObjectsOfType<Spinner>(true)) c->SetEnabled(false);
  for (Key* c : rt.FindObjectsOfType<Key>(true)) c->SetEnabled(false);
  for (CarShadow* c : rt.FindObjectsOfType<CarShadow>(true)) c->SetEnabled(false);
  for (ParticleSystem* c : rt.FindObjectsOfType<ParticleSystem>(true)) c->SetEnabled(false);
  for (DebrisBody3D* c : rt.FindObjectsOfType<DebrisBody3D>(true)) c->SetEnabled(false);
  // A car without its engine sound also runs none of the tweens that fade it.
  if (_car) _car->AccelerateAudioSource = nullptr;
}

RaceResult RaceSession::Race(const Controller& controller) {
  Runtime& rt = *_runtime;
  SwitchOffDisplayOnly();
  Car& car = *_car;
  RaceResult result;
  PhysicsWorld& physics = rt.Get<PhysicsWorld>();
  physics.SetTimeEngineStep(_setup.TimeEngineStep);

  // The level load puts the car back to its start; after an end page it then waits frozen.
  car.Respawn();
  if (_setup.Start == StartMode::Frozen) car.FreezeCar(true);
  // The menu lasts a fixed game time, its last frame cut to land on it, so a settling car gets
  // the same physics steps at every frame rate.
  const double menuEnd = rt.time().timeAsDouble() + _setup.MenuSeconds;
  while (rt.time().timeAsDouble() < menuEnd - 1e-9) {
    rt.Frame(std::min(NextFrameSeconds(), menuEnd - rt.time().timeAsDouble()));
    rt.EndFrame();
  }

  int coins = 0;
  int keys = 0;
  auto goldToken = Gold::OnGoldPicked.Add([&coins] { ++coins; });
  auto keyToken = Key::OnKeyPicked.Add([&keys] { ++keys; });
  int rotations = 0;
  auto rotationToken = car.OnCarRotated.Add([&rotations] { ++rotations; });

  bool down = false;
  bool stop = false;
  int slowSteps = 0;
  std::vector<int> events;
  result.MaxX = car.GetRigidbody()->position().x;
  // The last step that began before the finish or the crash: a long frame runs a step or two
  // past it, which must not count.
  int lastLiveStep = -1;
  _feeder->OnStep = [&](int step) {
    if (!car.IsFinished() && !car.IsExploded()) lastLiveStep = step;
    Rigidbody2D& body = *car.GetRigidbody();
    CarState state;
    state.Step = step;
    state.Position = body.position();
    state.Angle = body.rotation();
    state.Velocity = body.velocity();
    state.AngularVelocity = body.angularVelocity();
    state.Contacts = car.TouchGroundCount();
    state.AirSteps = static_cast<int>(static_cast<float>(car.FixedFrameCount()) - car.LastGroundFrame());
    state.Pressing = down;
    result.MaxX = std::max(result.MaxX, state.Position.x);

    const bool want = controller ? controller(state) : false;
    if (_setup.RecordPath) {
      result.States.push_back(state);
      result.States.back().Pressing = want;
    }
    if (want != down) {
      down = want;
      events.push_back(step);
      if (down) {
        car.InputDown();
      } else {
        car.InputUp();
      }
    }
    if (state.Position.y < _setup.FallY) {
      result.Outcome = RaceOutcome::Fell;
      stop = true;
    }
    if (step > 50 && glm::length(state.Velocity) < _setup.StallSpeed) {
      if (++slowSteps > _setup.StallSteps) {
        result.Outcome = RaceOutcome::Stalled;
        stop = true;
      }
    } else {
      slowSteps = 0;
    }
  };

  // Tap-to-play: the car is let go, started, and the level's moving parts begin.
  car.FreezeCar(false);
  _feeder->Arm();
  car.StartCar();
  for (Rotater* r : _level->RotaterList) {
    if (r) r->StartRotate();
  }
  for (Mover* m : _level->MoverList) {
    if (m) m->StartMove();
  }

  result.Outcome = RaceOutcome::TimedOut;
  while (!stop && _feeder->Step() < _setup.MaxSteps) {
    rt.Frame(NextFrameSeconds());
    rt.EndFrame();
    if (car.IsFinished()) {
      result.Outcome = RaceOutcome::Finished;
      break;
    }
    if (car.IsExploded()) {
      result.Outcome = RaceOutcome::Exploded;
      break;
    }
  }
  Gold::OnGoldPicked.Remove(goldToken);
  Key::OnKeyPicked.Remove(keyToken);
  car.OnCarRotated.Remove(rotationToken);
  _feeder->OnStep = nullptr;

  result.Steps = _feeder->Step();
  if (result.Outcome == RaceOutcome::Finished || result.Outcome == RaceOutcome::Exploded) {
    result.Steps = lastLiveStep + 1;
    if (result.States.size() > static_cast<std::size_t>(result.Steps)) result.States.resize(result.Steps);
  }
  result.EndX = car.GetRigidbody()->position().x;
  result.Coins = coins;
  result.Keys = keys;
  result.Rotations = rotations;
  result.Trace = InputTrace::FromEvents(events);
  result.EngineSeconds = std::chrono::duration<double>(physics.engineStepTime()).count();
  return result;
}

}  // namespace orvane::levels
