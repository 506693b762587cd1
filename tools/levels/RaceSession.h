#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InputTrace.h"
#include "platform/core/MathTypes.h"

namespace orvane {
class Car;
class Level;
namespace platform {
class Runtime;
}
}  // namespace orvane

namespace orvane::levels {

class InputFeeder;

// How the car waits for tap-to-play. Every race after the first of a scene waits frozen at its
// start point; the first one lets the car settle on the track while the menu shows.
enum class StartMode { Frozen, Settled };

enum class RaceOutcome { Finished, Exploded, TimedOut, Fell, Stalled, NotLoaded };
const char* OutcomeName(RaceOutcome outcome);

// What a controller sees at the start of a physics step, before the car's own rules run.
struct CarState {
  int Step = 0;
  platform::Vector2 Position{0, 0};
  float Angle = 0;  // degrees, counter-clockwise
  platform::Vector2 Velocity{0, 0};
  float AngularVelocity = 0;  // degrees per second
  int Contacts = 0;
  int AirSteps = 0;  // steps since the last one that began on the ground
  bool Pressing = false;
};

struct RaceSetup {
  int CarId = 0;
  StartMode Start = StartMode::Frozen;
  int MaxSteps = 6000;
  double FrameSeconds = 1.0 / 60.0;
  // When set, the length of each display frame instead of FrameSeconds (uneven frames).
  std::function<double()> FrameLength;
  // Game time the car waits on the menu before tap-to-play: the same at every frame rate.
  double MenuSeconds = 1.0;
  // Below this the car is lost (nothing is under it).
  float FallY = -150.0f;
  // Give up when the car crawls slower than this for StallSteps steps (after the first second).
  float StallSpeed = 0.25f;
  int StallSteps = 150;
  bool RecordPath = false;
  // Time the physics engine's own step (two clock reads a step), for RaceResult::EngineSeconds.
  bool TimeEngineStep = false;
  // Build the level's meshes, sprites and sparkles too. Nothing is drawn, and they never change
  // a race, so they are left out unless asked for.
  bool Looks = false;
};

struct RaceResult {
  RaceOutcome Outcome = RaceOutcome::NotLoaded;
  int Steps = 0;   // physics steps the race ran
  float MaxX = 0;  // furthest the car got
  float EndX = 0;  // where it ended
  int Coins = 0;
  int Keys = 0;
  int Rotations = 0;
  InputTrace Trace;              // what the finger did
  std::vector<CarState> States;  // the car at every step, when asked for
  std::string Error;             // why the level did not load
  double EngineSeconds = 0;      // wall time inside the engine's step, when timed
  bool Finished() const { return Outcome == RaceOutcome::Finished; }
};

// Decides, every physics step, whether the finger is down.
using Controller = std::function<bool(const CarState&)>;

// One headless race through the game's own pieces: a fresh runtime on the fixed clock, the
// service hub's configuration and garage for the car's stats, the car built from its template
// at the scene's start point, the level loaded by the level controller and the race started the
// way tap-to-play starts it. Nothing is drawn; frames run as fast as they can.
class RaceSession {
 public:
  // The game's start point.
  static constexpr float StartX = 0.0f;
  static constexpr float StartY = 1.0f;

  // Level N from assetsDir/Levels/LevelN.json, read as the game reads it.
  static RaceResult RunLevel(const std::filesystem::path& assetsDir, int level, const Controller& controller,
                             const RaceSetup& setup = {});
  // A level file's text.
  static RaceResult RunText(const std::string& text, const Controller& controller, const RaceSetup& setup = {});
  // Replays a trace.
  static Controller Replay(const InputTrace& trace);

 private:
  RaceSession(const std::filesystem::path& assetsDir, const RaceSetup& setup);
  ~RaceSession();
  bool BuildCar();
  // Empty when the level text parses, else the parser's error naming the source and the piece.
  static std::string CheckLevelText(const std::string& text, const std::string& source);
  double NextFrameSeconds() const;
  void SwitchOffDisplayOnly();
  RaceResult Race(const Controller& controller);

  RaceSetup _setup;
  std::unique_ptr<platform::Runtime> _runtime;
  InputFeeder* _feeder = nullptr;
  Car* _car = nullptr;
  Level* _level = nullptr;
  std::vector<std::string> _errors;
};

}  // namespace orvane::levels
