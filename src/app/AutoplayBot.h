#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {
class GameObject;
class Runtime;
}  // namespace orvane::platform

namespace orvane::app {

// Plays the game headless like a player: taps the menu's play control, drives each race with the
// level's stored proof (hold everywhere when it has none), leaves the end page through its own
// controls and now and then watches a rewarded video. Dialogs are closed; the rating prompt is
// declined. One line per race goes to `say`.
class AutoplayBot : public platform::Component {
 public:
  using Say = std::function<void(const std::string&)>;

  void Configure(int races, Say say) {
    _racesWanted = races;
    _say = std::move(say);
  }
  bool Done() const { return _racesDone >= _racesWanted || _stalled; }
  bool Stalled() const { return _stalled; }
  int RacesDone() const { return _racesDone; }

  // Pointer work happens between frames, as the front end's input would.
  void BeforeFrame();
  void FixedUpdate() override;
  std::string Summary() const;

 private:
  using Presses = std::vector<std::pair<int, int>>;
  const Presses& ProofFor(int level);
  bool TapFirstTappable(const std::vector<platform::GameObject*>& candidates);
  std::vector<platform::GameObject*> LeaveControls(bool watchVideo) const;
  // The control that declines or closes the open dialog, once it can be tapped.
  std::vector<platform::GameObject*> DialogControls() const;
  // Whether lifting the finger now starts the race after exactly the settling steps of a proof.
  bool SettledAfterThisFrame(double frameSeconds) const;

  int _racesWanted = 1;
  int _racesDone = 0;
  Say _say;
  bool _racing = false;
  bool _wasStarted = false;
  int _step = 0;
  // Physics steps from the start to the finish or crash of the race; -1 while it runs.
  int _raceSteps = -1;
  bool _down = false;
  int _raceLevel = 0;
  int _levelBefore = 0;
  double _raceStart = 0;
  std::chrono::steady_clock::time_point _raceWallStart{};
  double _lastProgress = 0;
  bool _stalled = false;
  // A tap: down in one frame, up in the next.
  bool _tapPending = false;
  // The play tap is held until the car has settled as long as it did when its proof was checked.
  bool _holdForSettle = false;
  platform::Vector2 _tapAt{0, 0};
  double _lastFrameTime = 0;
  std::map<int, Presses> _proofs;
};

}  // namespace orvane::app
