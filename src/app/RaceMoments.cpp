/*
 * Picks the moments of a race worth a picture. RaceFrame::Read copies the state of the race and
 * car out of the runtime, and Observe compares each such frame with the best seen so far and
 * returns the moments to keep now. Frames must come in time order. A climb, air spin or coin run
 * can be returned again when a better one turns up, while the start and finish come once.
 */
#include "app/RaceMoments.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/Car.h"
#include "race/GameplayController.h"

namespace orvane::app {

using namespace platform;

std::optional<RaceFrame> RaceFrame::Read(Runtime& runtime) {
  auto* flow = runtime.FindObjectOfType<GameplayController>();
  Car* car = flow != nullptr ? flow->PlayerCar() : nullptr;
  const Rigidbody2D* body = car != nullptr ? car->GetRigidbody() : nullptr;
  if (body == nullptr) return std::nullopt;
  RaceFrame frame;
  frame.time = runtime.time().timeAsDouble();
  // The flow stops taking the tap-to-play when the race ends, and keeps the race started until
  // its end page is left.
  frame.racing = flow->IsLevelStarted() && flow->IsTapToPlayClicked();
  frame.finished = car->IsFinished();
  frame.grounded = car->TouchGroundCount() > 0;
  frame.velocity = body->velocity();
  frame.angle = body->rotation();
  frame.angularVelocity = body->angularVelocity();
  frame.coins = flow->TotalGoldPicked();
  return frame;
}

// The first sighting always counts. Later ones must beat the best by the margin, which stops a
// slowly rising score from being kept every frame: with best 20 and margin 3, 22 is refused and 23
// accepted.
bool RaceMoments::Better(Moment moment, float score, float margin) {
  if (_seen[moment] && score < _best[moment] + margin) return false;
  _seen[moment] = true;
  _best[moment] = score;
  return true;
}

std::vector<RaceMoments::Moment> RaceMoments::Observe(const RaceFrame& f) {
  std::vector<Moment> out;
  auto keep = [&](Moment moment) {
    out.push_back(moment);
    _at[moment] = f.time - _startTime;
  };
  if (!_started) {
    if (!f.racing) return out;
    _started = true;
    _startTime = f.time;
  }
  if (f.finished && !_finishedAt) _finishedAt = f.time;
  // After the finish only the finish picture is still awaited, so rolling out cannot replace a
  // climb or spin.
  if (_finishedAt) {
    if (!_seen[Finish] && f.time - *_finishedAt >= FinishAfter && Better(Finish, 0, 0)) keep(Finish);
    return out;
  }
  if (!f.racing) return out;

  if (!_seen[Start] && f.time - _startTime >= StartAfter && Better(Start, 0, 0)) keep(Start);

  if (f.grounded) {
    _airSince = -1;
    const float climb = std::atan2(f.velocity.y, f.velocity.x) * Mathf::RAD2DEG;
    if (f.velocity.x > 1.0f && climb >= MinClimbDegrees && Better(Climb, climb, ClimbMargin)) keep(Climb);
  } else {
    // A negative _airSince means the car was on the ground, so this stores the moment it took off.
    if (_airSince < 0) _airSince = f.time;
    const float tilt = std::fabs(Mathf::DeltaAngle(0.0f, f.angle));
    if (f.time - _airSince >= MinAirSeconds && std::fabs(f.angularVelocity) >= MinSpinSpeed && tilt >= MinTilt &&
        Better(AirSpin, tilt, TiltMargin)) {
      keep(AirSpin);
    }
  }

  if (f.coins > _coins) {
    // Each coin gets its own time, so a count going from 2 to 5 in one frame adds three entries.
    for (int i = _coins; i < f.coins; ++i) _pickTimes.push_back(f.time);
    _coins = f.coins;
    const auto inWindow = std::count_if(_pickTimes.begin(), _pickTimes.end(),
                                        [&](double t) { return f.time - t < CoinWindow; });
    // The margin of 1 means a later run needs at least one coin more.
    if (Better(CoinRun, static_cast<float>(inWindow), 1.0f)) keep(CoinRun);
  }
  return out;
}

}  // namespace orvane::app
