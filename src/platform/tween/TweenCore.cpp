/*
 * Keeps the clock of a tween and decides when its values are shown and its callbacks fire. Advance
 * uses up the delay, starts the tween up on first need and passes the new time to GotoElapsed,
 * which splits it into loop and position, calls Render and then fires the callbacks. Callbacks may
 * kill the tween, so _killed is tested again after them, and shared_from_this keeps the object
 * alive meanwhile; a core must therefore be owned by a shared_ptr.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace orvane::platform {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

TweenCore::TweenCore(bool isSequence, double duration, Ease defaultEase)
    : _duration(duration > 0 ? duration : 0),
      _ease(defaultEase),
      _defaultEase(defaultEase),
      _isSequence(isSequence) {}

TweenCore::~TweenCore() = default;

void TweenCore::SetEase(Ease ease, float overshoot) {
  _ease = ease == Ease::Unset ? _defaultEase : ease;
  _overshoot = overshoot;
}

void TweenCore::SetDelay(float seconds) {
  if (_parent) {
    Warn("tween: the delay of a tween inside a sequence is fixed when it is added");
    return;
  }
  if (_startedUp) return;  // the delay is over once the tween has started
  // Time already waited still counts: 0.5 seconds into a wait, SetDelay(2) leaves 1.5 to go.
  _delay = seconds > 0 ? seconds : 0;
  _delayDone = false;
}

void TweenCore::SetLoops(int loops, LoopType type) {
  if (_parent) {
    Warn("tween: the loops of a tween inside a sequence are fixed when it is added");
    return;
  }
  // Any negative count means endless, stored as -1, and 0 is raised to 1.
  _loops = loops < 0 ? -1 : std::max(1, loops);
  _loopType = type;
}

void TweenCore::SetRelative(bool relative) {
  if (_startedUp) {
    Warn("tween: SetRelative after the tween has started has no effect");
    return;
  }
  _relative = relative;
}

void TweenCore::Pause() {
  if (_killed) return;
  if (_parent) {
    Warn("tween: a tween inside a sequence is controlled through its sequence");
    return;
  }
  _playing = false;
}

void TweenCore::Play() {
  if (_killed) return;
  if (_parent) {
    Warn("tween: a tween inside a sequence is controlled through its sequence");
    return;
  }
  _playing = true;
}

void TweenCore::Kill(bool complete) {
  if (_killed) return;
  if (_parent) {
    Warn("tween: a tween inside a sequence is controlled through its sequence");
    return;
  }
  auto keepAlive = shared_from_this();
  // Endless tweens have no final state; a dead target must not be touched.
  if (complete && _loops >= 0 && TargetsAlive()) {
    // A tween killed before its first tick must still capture its start values before it can jump
    // to the end.
    if (!_startedUp && !StartUp()) return;
    if (!_complete) GotoElapsed(FullDuration());
    if (_killed) return;
  }
  KillInternal();
}

void TweenCore::KillInternal() {
  if (_killed) return;
  auto keepAlive = shared_from_this();
  // Set before OnKill fires, so a Kill from inside that callback returns at once and the callback
  // can't run twice.
  _killed = true;
  _playing = false;
  Fire(_onKill);
  OnKilled();
}

float TweenCore::Elapsed(bool includeLoops) const {
  return static_cast<float>(includeLoops ? _elapsed : _state.position);
}

float TweenCore::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(_duration);
  return _loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(_duration * _loops);
}

int TweenCore::CompletedLoops() const {
  if (_state.ended) return _loops > 0 ? _loops : 1;
  return _state.loop;
}

double TweenCore::FullDuration() const { return _loops < 0 ? kInfinity : _duration * _loops; }

bool TweenCore::TargetsAlive() const {
  if (_target.IsSet() && !_target.IsAlive()) return false;
  if (_hasLink) {
    auto token = _link.lock();
    if (!token || !token->alive) return false;
  }
  return true;
}

double TweenCore::AdoptInto(SequenceCore& parent) {
  // Read before it is cleared, since the caller needs it to place the child. Playing is forced on
  // below because Play is refused once _parent is set.
  const double offset = _delay;
  _delay = 0;
  _delayElapsed = 0;
  _delayDone = true;
  if (_loops < 0) _loops = 1;
  _playing = true;
  _parent = &parent;
  return offset;
}

void TweenCore::Advance(double deltaSeconds) {
  if (_killed || !_playing || _parent) return;
  auto keepAlive = shared_from_this();
  double dt = deltaSeconds > 0 ? deltaSeconds : 0;
  if (!_delayDone) {
    _delayElapsed += dt;
    // With a delay of 0.5, 0.4 already waited and a tick of 0.25, the tween starts with 0.15
    // seconds.
    if (_delayElapsed < _delay) return;
    // What is left of this tick after the delay runs the tween now.
    dt = _delayElapsed - _delay;
    _delayElapsed = _delay;
    _delayDone = true;
  }
  if (!_startedUp && !StartUp()) return;
  GotoElapsed(_elapsed + dt);
  if (!_killed && _complete) KillInternal();
}

bool TweenCore::StartUp() {
  if (_startedUp) return !_killed;
  auto keepAlive = shared_from_this();
  // Set before OnStartUp and OnStart run, so a nested call doesn't start the tween twice.
  _startedUp = true;
  _delayDone = true;
  Lock();
  if (!OnStartUp()) {
    Warn("tween: nothing to play, killed");
    KillInternal();
    return false;
  }
  Fire(_onStart);
  return !_killed;
}

TweenCore::LoopState TweenCore::Decompose(double elapsed, bool beforeStart) const {
  // Handled first to avoid dividing by zero. Unless the playhead is before it, a zero-length tween
  // has ended at once, even an endless one.
  if (_duration <= 0) {
    if (beforeStart) return {0, 0, false};
    return {_loops > 0 ? _loops - 1 : 0, 0, true};
  }
  if (_loops > 0 && elapsed >= _duration * _loops) return {_loops - 1, _duration, true};
  // With duration 2 and 3 loops, 5 seconds give loop 2 at position 1. At 6 the line above answers
  // loop 2 at position 2, ended, rather than the start of a fourth loop.
  double loop = std::floor(elapsed / _duration);
  double position = elapsed - loop * _duration;
  if (position >= _duration) {
    loop += 1;
    position -= _duration;
  }
  if (position < 0) position = 0;
  // Converting a double beyond the int range is undefined, so an endless tween's loop index is
  // capped.
  loop = std::min(loop, static_cast<double>(std::numeric_limits<int>::max() - 1));
  const int index = static_cast<int>(loop);
  if (_loops > 0 && index >= _loops) return {_loops - 1, _duration, true};
  return {index, position, false};
}

void TweenCore::GotoElapsed(double elapsed, bool beforeStart) {
  if (_killed) return;
  auto keepAlive = shared_from_this();
  // The negated test also turns NaN into 0.
  if (!(elapsed > 0)) elapsed = 0;
  elapsed = std::min(elapsed, FullDuration());
  const LoopState previous = _state;
  const bool firstRender = !_rendered;
  const LoopState next = Decompose(elapsed, beforeStart);
  // Stored before Render and the callbacks, so code that queries the tween from them sees the new
  // time.
  _elapsed = elapsed;
  _state = next;
  _rendered = true;

  Render(previous, next, firstRender);
  if (_killed) return;
  Fire(_onUpdate);
  if (_killed) return;

  auto done = [this](const LoopState& s) { return s.ended ? (_loops > 0 ? _loops : 1) : s.loop; };
  const int before = firstRender ? 0 : done(previous);
  const int after = done(next);
  // One call per loop finished: a jump from loop 0 into loop 3 fires three times, and a move
  // backward fires none.
  for (int i = before; i < after && _onStepComplete; ++i) {
    Fire(_onStepComplete);
    if (_killed) return;
  }
  if (!next.ended) {
    // Moving back off the end clears the flag, so reaching the end again fires OnComplete again,
    // while staying there doesn't.
    _complete = false;
  } else if (!_complete) {
    _complete = true;
    Fire(_onComplete);
  }
}

void TweenCore::Warn(std::string_view message) const {
  if (_log) _log->Warning(message);
}

void TweenCore::Fire(const Callback& callback) {
  if (!callback) return;
  // A copy, so a callback may replace itself or kill its tween while it runs.
  Callback call = callback;
  call();
}

}  // namespace orvane::platform
