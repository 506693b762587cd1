#include "app/AutoplayBot.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "boot/ControllerManager.h"
#include "platform/core/Format.h"
#include "platform/core/Input.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiQuery.h"
#include "profile/UserController.h"
#include "race/Car.h"
#include "race/GameplayController.h"
#include "race/InputController.h"
#include "race/Level.h"
#include "ui/menus/EndGamePage.h"
#include "ui/menus/MenuUI.h"
#include "ui/menus/RewardPage.h"
#include "ui/popups/Popup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RateUsPopup.h"

namespace orvane::app {

using namespace platform;

namespace {
// A race that shows no progress for this long is given up (the bot is not a player).
constexpr double StallSeconds = 150.0;
// How long the car settles on the menu before the tap, as the level tool checks proofs.
constexpr double MenuSeconds = 1.0;

// Seconds with two decimals, as a stopwatch shows them.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}
}  // namespace

const AutoplayBot::Presses& AutoplayBot::ProofFor(int level) {
  auto found = _proofs.find(level);
  if (found != _proofs.end()) return found->second;
  Presses presses;
  if (auto text = Resources(runtime()).LoadText(Format::Concat("Levels/Level", level, ".proof.json"))) {
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains("Presses") && json["Presses"].is_array()) {
      for (const auto& p : json["Presses"]) {
        if (p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer()) {
          presses.emplace_back(p[0].get<int>(), p[1].get<int>());
        }
      }
    }
  }
  return _proofs.emplace(level, std::move(presses)).first->second;
}

void AutoplayBot::FixedUpdate() {
  auto* flow = runtime().FindObjectOfType<GameplayController>();
  if (!flow || !flow->IsLevelStarted() || !flow->PlayerCar()) {
    _racing = false;
    return;
  }
  if (!_racing) {
    _racing = true;
    _step = 0;
    _down = false;
    _raceLevel = flow->CurrentLevel() ? flow->CurrentLevel()->Id : 0;
    _raceSteps = -1;
  }
  // The race proper ends at the finish or the crash, when the flow stops taking taps; the end
  // page that follows is not part of its time.
  if (_raceSteps < 0 && !flow->IsTapToPlayClicked()) _raceSteps = _step;
  const Presses& presses = ProofFor(_raceLevel);
  bool want = presses.empty();
  for (const auto& [down, up] : presses) {
    if (_step >= down && _step < up) want = true;
  }
  if (want != _down) {
    _down = want;
    // The same notification a finger gives, at physics-step precision.
    if (auto* input = runtime().FindObjectOfType<InputController>()) input->OnTouch.Raise(want);
  }
  ++_step;
}

std::vector<GameObject*> AutoplayBot::LeaveControls(bool watchVideo) const {
  std::vector<GameObject*> out;
  if (auto* reward = runtime().FindObjectOfType<RewardPage>()) {
    if (reward->NoThanksButtonContainer) {
      for (auto* b : reward->NoThanksButtonContainer->gameObject().GetComponentsInChildren<Button>()) {
        out.push_back(&b->gameObject());
      }
    }
  }
  if (auto* page = runtime().FindObjectOfType<EndGamePage>()) {
    if (watchVideo) {
      if (page->MultipleRewardButton) out.push_back(&page->MultipleRewardButton->gameObject());
      if (page->SkipLevelButton) out.push_back(&page->SkipLevelButton->gameObject());
    }
    if (page->NoThanksButton) out.push_back(page->NoThanksButton);
    if (page->ContinueButton) out.push_back(&page->ContinueButton->gameObject());
  }
  return out;
}

std::vector<GameObject*> AutoplayBot::DialogControls() const {
  ControllerManager* hub = ControllerManager::Instance;
  Popup* popup = hub != nullptr && hub->PopupController != nullptr ? hub->PopupController->ActivePopup() : nullptr;
  if (popup == nullptr || popup->IsHiding()) return {};
  // The bot never rates the game; it waits for the prompt's no-thanks control.
  if (auto* prompt = dynamic_cast<RateUsPopup*>(popup)) {
    if (prompt->_noThanksButton == nullptr) return {};
    return {&prompt->_noThanksButton->gameObject()};
  }
  std::vector<GameObject*> out;
  if (GameObject* close = popup->gameObject().Find("Panel/CloseButton")) out.push_back(close);
  return out;
}

bool AutoplayBot::TapFirstTappable(const std::vector<GameObject*>& candidates) {
  UiQuery query(runtime());
  for (GameObject* object : candidates) {
    if (!object || !object->activeInHierarchy() || !query.CanTap(*object)) continue;
    auto at = UiQuery::ScreenPosition(*object);
    if (!at) continue;
    _tapAt = *at;
    _tapPending = true;
    auto& input = runtime().Get<Input>();
    input.SetPointer(1, true, input.ScreenToWindow(_tapAt));
    return true;
  }
  return false;
}

void AutoplayBot::BeforeFrame() {
  auto& input = runtime().Get<Input>();
  const double now = runtime().time().timeAsDouble();
  const double frameBefore = _lastFrameTime;
  _lastFrameTime = now;
  if (_tapPending) {
    if (_holdForSettle && !SettledAfterThisFrame(now - frameBefore)) return;
    input.SetPointer(1, false, input.ScreenToWindow(_tapAt));
    _tapPending = false;
    _holdForSettle = false;
    return;
  }
  auto* flow = runtime().FindObjectOfType<GameplayController>();
  auto* hub = ControllerManager::Instance;
  if (!flow || !hub || !hub->UserController) {
    _lastProgress = now;
    return;
  }
  UserController& user = *hub->UserController;

  const bool started = flow->IsLevelStarted();
  if (started && !_wasStarted) {
    _levelBefore = user.GetLevel();
    _raceStart = now;
    _raceWallStart = std::chrono::steady_clock::now();
    _lastProgress = now;
  }
  if (!started && _wasStarted) {
    ++_racesDone;
    const bool won = user.GetLevel() > _levelBefore;
    if (_say) {
      const double raceSeconds = (_raceSteps >= 0 ? _raceSteps : _step) * runtime().time().fixedDeltaTimeAsDouble();
      _say(Format::Concat(
          "race ", _racesDone, ": level ", _levelBefore, won ? " won" : " failed", " in ", Seconds(raceSeconds), " s (",
          Seconds(now - _raceStart), " s with the end page, ",
          Seconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - _raceWallStart).count()),
          " s of wall time); gold ", user.GetGold(), ", level now ", user.GetLevel()));
    }
    _lastProgress = now;
  }
  _wasStarted = started;
  if (Done()) return;

  if (hub->PopupController != nullptr && hub->PopupController->IsPopupActive()) {
    // A dialog over the race or the menu: deal with it first.
    if (TapFirstTappable(DialogControls())) _lastProgress = now;
  } else if (started) {
    // Every third race, take the rewarded offer on the end page when it is there.
    const bool watch = _racesDone % 3 == 2;
    if (TapFirstTappable(LeaveControls(watch))) _lastProgress = now;
  } else if (auto* menu = runtime().FindObjectOfType<MenuUI>()) {
    // The finger goes down on the play control at once and lifts when the car has settled on
    // the track for the menu time its proof was checked with, to the physics step: a car that
    // settled a step longer starts a hair apart, and on a track with movers that is another race.
    if (menu->TapToPlayButton && TapFirstTappable({&menu->TapToPlayButton->gameObject()})) {
      _holdForSettle = true;
      _lastProgress = now;
    }
  }
  if (now - _lastProgress > StallSeconds) {
    _stalled = true;
    if (_say) _say(Format::Concat("race ", _racesDone + 1, ": no progress for ", StallSeconds, " s; stopping"));
  }
}

bool AutoplayBot::SettledAfterThisFrame(double frameSeconds) const {
  auto* flow = runtime().FindObjectOfType<GameplayController>();
  const Car* car = flow != nullptr ? flow->PlayerCar() : nullptr;
  if (car == nullptr) return true;
  // The tap lands after the coming frame's physics steps; the frame is taken to be as long as
  // the last one, which it is on the fixed headless clock.
  const Time& time = runtime().time();
  const double step = time.fixedDeltaTimeAsDouble();
  const double frameEnd = time.timeAsDouble() + frameSeconds;
  int steps = car->StepsSinceRespawn();
  for (double fixed = time.fixedTimeAsDouble(); fixed + step <= frameEnd + 1e-9; fixed += step) ++steps;
  return steps >= static_cast<int>(std::lround(MenuSeconds / step));
}

std::string AutoplayBot::Summary() const {
  auto* hub = ControllerManager::Instance;
  const std::string races = Format::Concat(
      "autoplay: ", _racesDone, _racesDone < _racesWanted ? Format::Concat(" of ", _racesWanted) : "",
      _racesWanted == 1 && _racesDone <= 1 ? " race" : " races", _stalled ? " (stopped: no progress)" : "");
  if (!hub || !hub->UserController) return races;
  return Format::Concat(races, "; level ", hub->UserController->GetLevel(), ", gold ", hub->UserController->GetGold());
}

}  // namespace orvane::app
