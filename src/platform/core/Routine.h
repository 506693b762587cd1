#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace orvane::platform {

class RoutineScheduler;
struct RoutineState;

// Waits a routine can co_await. Game time unless stated otherwise.
struct NextFrame {};
struct WaitSeconds {
  double seconds;
};
struct WaitRealSeconds {
  double seconds;
};
// GCC 12 destroys a closure temporary written inside a co_await expression twice. A predicate
// that captures only pointers or `this` is safe inline; one that captures anything owning memory
// (shared_ptr, string) must be named first: `auto ready = [p] {...}; co_await WaitUntil{ready};`
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};
struct WaitForFixedStep {};
struct WaitForEndOfFrame {};

using RoutineHandle = std::uint64_t;

// A timed routine: a C++20 coroutine started with Component::StartRoutine. It may co_await the
// waits above or another Routine (which then runs as part of this one).
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, While, FixedStep, EndOfFrame };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
      WaitAwaiter(promise_type* p, WaitKind k, double s = 0, std::function<bool()> pred = {})
          : promise(p), kind(k), seconds(s), predicate(std::move(pred)) {}
      promise_type* promise;
      WaitKind kind;
      double seconds;
      std::function<bool()> predicate;
      bool await_ready();
      void await_suspend(std::coroutine_handle<>) noexcept;
      void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::Frame}; }
    WaitAwaiter await_transform(WaitSeconds w) { return {this, WaitKind::Seconds, w.seconds}; }
    WaitAwaiter await_transform(WaitRealSeconds w) { return {this, WaitKind::RealSeconds, w.seconds}; }
    WaitAwaiter await_transform(WaitUntil w) { return {this, WaitKind::Until, 0, std::move(w.predicate)}; }
    WaitAwaiter await_transform(WaitWhile w) { return {this, WaitKind::While, 0, std::move(w.predicate)}; }
    WaitAwaiter await_transform(WaitForFixedStep) { return {this, WaitKind::FixedStep}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {this, WaitKind::EndOfFrame}; }

    struct NestedAwaiter {
      promise_type* promise;
      Handle child;
      bool await_ready() noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
      void await_resume() noexcept {}
    };
    NestedAwaiter await_transform(Routine&& nested) { return {this, nested._handle}; }
    NestedAwaiter await_transform(Routine& nested) { return {this, nested._handle}; }
  };

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  Handle Release() { return std::exchange(_handle, {}); }
  bool Valid() const { return static_cast<bool>(_handle); }

 private:
  Handle _handle;
};

}  // namespace orvane::platform
