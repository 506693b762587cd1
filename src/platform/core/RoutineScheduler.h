/*
 * Holds the per-routine record and the scheduler that owns it: awaiters write a wait into
 * RoutineState, and the phase passes read it back to decide what to resume.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace orvane::platform {

class Component;
class Runtime;

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  RoutineHandle id = 0;
  Component* owner = nullptr;
  std::weak_ptr<LifeToken> ownerToken;
  // The outermost coroutine, whose frame this state owns; current differs from it while a nested
  // routine is waiting.
  Routine::Handle root;
  std::coroutine_handle<> current;
  Routine::WaitKind kind = Routine::WaitKind::None;
  double seconds = 0;
  // Negative until the first check of a timed wait stamps the clock.
  double waitStart = -1;
  long long yieldFrame = 0;
  long long yieldFixedStep = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
};

// Runs the timed routines of all components, resuming each at the frame phase its wait names.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Runtime& runtime) : _runtime(runtime) {}
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  void StopEverything();

  // Frame phases (called by the runtime).
  void ResumeFrameWaits();
  void ResumeFixedStepWaits();
  void ResumeEndOfFrameWaits();
  void OnFixedStep() { ++_fixedSteps; }

  std::size_t ActiveCount() const;
  Runtime& runtime() const { return _runtime; }
  long long fixedSteps() const { return _fixedSteps; }

 private:
  template <class Due>
  void ResumeWhere(Due due);
  void Resume(RoutineState& state);
  void Finish(RoutineState& state);
  void Compact();

  Runtime& _runtime;
  // Held by pointer because promises keep the address of their state while the vector grows.
  std::vector<std::unique_ptr<RoutineState>> _routines;
  RoutineHandle _nextId = 0;
  long long _fixedSteps = 0;
  // Depth of passes and resumes in progress; Compact runs only at 0.
  int _iterating = 0;
};

}  // namespace orvane::platform
