#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/ObjectRef.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenTarget.h"

namespace orvane::platform {

class Log;
class SequenceCore;

// The state and clock of one tween or sequence. Game code never sees this: it holds a Tween
// handle. The manager owns top-level cores; a sequence owns the cores nested in it.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  using Callback = std::function<void()>;

  // Where a tween stands: which loop, how far into it, and whether the last loop is done.
  struct LoopState {
    int loop = 0;
    double position = 0;
    bool ended = false;
  };

  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore();

  bool isSequence() const { return _isSequence; }
  void BindLog(Log* log) { _log = log; }

  // Settings. Those that shape the timeline are refused once the tween sits in a sequence.
  void SetEase(Ease ease, float overshoot);
  void SetDelay(float seconds);
  void SetLoops(int loops, LoopType type);
  void SetUpdate(bool independentOfTimeScale) { _independent = independentOfTimeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  void SetRelative(bool relative);
  void SetTarget(const TweenTarget& target) { _target = target; }
  void SetLink(std::weak_ptr<LifeToken> life) {
    _link = std::move(life);
    _hasLink = true;
  }
  void OnStart(Callback fn) { _onStart = std::move(fn); }
  void OnUpdate(Callback fn) { _onUpdate = std::move(fn); }
  void OnStepComplete(Callback fn) { _onStepComplete = std::move(fn); }
  void OnComplete(Callback fn) { _onComplete = std::move(fn); }
  void OnKill(Callback fn) { _onKill = std::move(fn); }

  // Control from a handle; ignored (and logged) for tweens owned by a sequence.
  void Pause();
  void Play();
  void Kill(bool complete);

  bool IsActive() const { return !_killed; }
  bool IsPlaying() const { return !_killed && _playing; }
  bool IsComplete() const { return _complete; }
  bool IsNested() const { return _parent != nullptr; }
  bool IsStartedUp() const { return _startedUp; }
  bool IsIndependentOfTimeScale() const { return _independent; }
  float timeScale() const { return _timeScale; }
  float Elapsed(bool includeLoops) const;
  // One loop, or all loops (infinity for endless ones).
  float Duration(bool includeLoops) const;
  float Delay() const { return _delay; }
  int Loops() const { return _loops; }
  int CompletedLoops() const;
  const TweenTarget& target() const { return _target; }

  // Targets and links still alive (a tween with neither is always alive).
  bool TargetsAlive() const;

  // ---- used by the manager and by sequences ----
  // One tick of a top-level tween: delay, lazy start-up, advance, auto-kill on completion.
  void Advance(double deltaSeconds);
  // Captures the start values and fires OnStart; false when the tween died on the way.
  bool StartUp();
  // Moves to an elapsed time (all loops, delay excluded), applies the values and fires the
  // update / step / complete callbacks. beforeStart tells a zero-length tween that the
  // playhead is before it (it then shows its start value).
  void GotoElapsed(double elapsed, bool beforeStart = false);
  // Kills without jumping to the end: OnKill fires, OnComplete does not.
  void KillInternal();
  // Length of one loop; the full length with loops (infinite loops count once in a sequence).
  double LoopDuration() const { return _duration; }
  double FullDuration() const;
  double ElapsedSeconds() const { return _elapsed; }
  bool HasRendered() const { return _rendered; }
  const LoopState& state() const { return _state; }
  // Adoption by a sequence: the delay becomes part of the insertion time, endless loops play once.
  double AdoptInto(SequenceCore& parent);
  virtual void Lock() {}

 protected:
  TweenCore(bool isSequence, double duration, Ease defaultEase);

  // Reads the start values from the target; false makes the tween invalid (it is killed).
  virtual bool OnStartUp() = 0;
  // Shows the tween at `next`, coming from `previous`.
  virtual void Render(const LoopState& previous, const LoopState& next, bool firstRender) = 0;
  virtual void OnKilled() {}

  void Warn(std::string_view message) const;
  // Someone waits for this tween's progress or end (a kill callback alone does not count).
  bool HasCallbacks() const { return _onStart || _onUpdate || _onStepComplete || _onComplete; }
  void Fire(const Callback& callback);
  LoopState Decompose(double elapsed, bool beforeStart) const;

  double _duration = 0;
  Ease _ease;
  Ease _defaultEase;
  float _overshoot = DefaultOvershoot;
  LoopType _loopType = LoopType::Restart;
  int _loops = 1;
  bool _relative = false;

 private:
  bool _isSequence;
  Log* _log = nullptr;
  SequenceCore* _parent = nullptr;

  float _delay = 0;
  double _delayElapsed = 0;
  bool _delayDone = true;
  bool _independent = false;
  float _timeScale = 1;

  TweenTarget _target;
  std::weak_ptr<LifeToken> _link;
  bool _hasLink = false;

  Callback _onStart;
  Callback _onUpdate;
  Callback _onStepComplete;
  Callback _onComplete;
  Callback _onKill;

  bool _killed = false;
  bool _playing = true;
  bool _startedUp = false;
  bool _rendered = false;
  bool _complete = false;
  double _elapsed = 0;
  LoopState _state;
};

}  // namespace orvane::platform
