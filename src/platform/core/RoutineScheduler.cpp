/*
 * Start takes over a coroutine, gives it a RoutineState and runs it at once up to its first wait.
 * Each wait writes its kind and data into that state, and the frame-phase passes go through
 * ResumeWhere to find the states that are due and resume them. Ended or stopped routines are first
 * marked, then erased by Compact once no pass or resume is under way, because the passes walk the
 * vector by index.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

// Ending a nested routine passes control straight to its parent. A root has no continuation, so
// the no-op handle returns to Resume, which sees root.done(). When the state is stopped, the
// parent is not continued either.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && p.state && !p.state->stopped) {
    p.state->current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

// The state is shared by the whole chain of nested routines, so an exception in a child stops its
// parents too; Resume then finishes the root.
void Routine::promise_type::unhandled_exception() {
  if (state) {
    state->stopped = true;
    state->scheduler->runtime().log().Error("a routine ended with an exception");
  }
}

// A condition that already holds costs no frame. An empty predicate makes WaitUntil wait on and
// WaitWhile pass at once. The other kinds suspend even for zero seconds.
bool Routine::promise_type::WaitAwaiter::await_ready() {
  if (kind == WaitKind::Until) return predicate && predicate();
  if (kind == WaitKind::While) return !predicate || !predicate();
  return false;
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  RoutineState* s = promise->state;
  if (!s) return;
  Runtime& runtime = s->scheduler->runtime();
  // The innermost suspended coroutine, which is a nested one when the wait is inside a child.
  s->current = h;
  s->kind = kind;
  s->seconds = seconds;
  s->waitStart = -1;
  s->predicate = std::move(predicate);
  s->yieldFrame = runtime.time().frameCount();
  s->yieldFixedStep = s->scheduler->fixedSteps();
}

// The child joins the parent's state, so its waits are recorded where the scheduler looks. Only
// the root is destroyed by the scheduler; a child frame belongs to its Routine object.
std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
  child.promise().state = promise->state;
  child.promise().continuation = parent;
  if (promise->state) promise->state->current = child;
  return child;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  auto state = std::make_unique<RoutineState>();
  state->scheduler = this;
  state->id = ++_nextId;
  state->owner = &owner;
  state->ownerToken = owner.lifeToken();
  state->root = routine.Release();
  state->root.promise().state = state.get();
  state->current = state->root;
  RoutineState& ref = *state;
  _routines.push_back(std::move(state));
  // Copied before Resume, which may run the routine to its end and let Compact free the state.
  RoutineHandle id = ref.id;
  Resume(ref);
  return id;
}

void RoutineScheduler::Resume(RoutineState& state) {
  // Makes Finish leave the frame alone while its code is executing: a routine that stops itself
  // runs on to its next suspension and is destroyed below.
  state.running = true;
  state.kind = Routine::WaitKind::None;
  ++_iterating;
  state.current.resume();
  --_iterating;
  state.running = false;
  if (state.stopped || state.root.done()) Finish(state);
  if (_iterating == 0) Compact();
}

void RoutineScheduler::Finish(RoutineState& state) {
  state.stopped = true;
  if (state.root && !state.running) {
    // The handle is emptied before the destroy, so a nested call from a destructor in the frame
    // finds nothing left to destroy.
    auto root = std::exchange(state.root, {});
    root.destroy();
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& s : _routines) {
    if (s && s->id == handle && !s->stopped) Finish(*s);
  }
  if (_iterating == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& s : _routines) {
    if (s && s->owner == &owner && !s->stopped) Finish(*s);
  }
  if (_iterating == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  for (auto& s : _routines) {
    if (s) {
      s->running = false;
      Finish(*s);
    }
  }
  _routines.clear();
}

void RoutineScheduler::Compact() {
  std::erase_if(_routines, [](const std::unique_ptr<RoutineState>& s) { return !s || (s->stopped && !s->running); });
}

std::size_t RoutineScheduler::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return s && !s->stopped; }));
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due due) {
  ++_iterating;
  // Routines started during the pass lie beyond this count and wait for a later pass. Indexing is
  // needed because Start may reallocate the vector.
  std::size_t count = _routines.size();
  for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
    RoutineState* s = _routines[i].get();
    if (!s || s->stopped || s->running) continue;
    auto owner = s->ownerToken.lock();
    if (!owner || !owner->alive) {
      Finish(*s);
      continue;
    }
    if (due(*s)) Resume(*s);
  }
  --_iterating;
  if (_iterating == 0) Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
  const Time& time = _runtime.time();
  const long long frame = time.frameCount();
  ResumeWhere([&](RoutineState& s) {
    using K = Routine::WaitKind;
    // A wait made in frame 10 is looked at from frame 11 on, so a NextFrame loop runs once per
    // frame.
    if (frame <= s.yieldFrame) return false;
    switch (s.kind) {
      case K::Frame:
        return true;
      case K::Seconds:
        // The clock starts at the first check, not at the yield: a 1 s wait first checked at 5.02
        // ends on the first frame at or after 6.02.
        if (s.waitStart < 0) s.waitStart = time.timeAsDouble();
        return time.timeAsDouble() >= s.waitStart + s.seconds;
      case K::RealSeconds:
        if (s.waitStart < 0) s.waitStart = time.unscaledTimeAsDouble();
        return time.unscaledTimeAsDouble() >= s.waitStart + s.seconds;
      case K::Until:
        return s.predicate && s.predicate();
      case K::While:
        return !s.predicate || !s.predicate();
      default:
        return false;
    }
  });
}

void RoutineScheduler::ResumeFixedStepWaits() {
  ResumeWhere([&](RoutineState& s) {
    // The runtime raises the count before this pass. A wait made in FixedUpdate at count 4 resumes
    // in the same step at 5; one made during that resume waits for 6.
    return s.kind == Routine::WaitKind::FixedStep && _fixedSteps > s.yieldFixedStep;
  });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  // No frame check is needed: a pass visits each entry once, so a routine that waits again is left
  // for the next pass.
  ResumeWhere([&](RoutineState& s) { return s.kind == Routine::WaitKind::EndOfFrame; });
}

}  // namespace orvane::platform
