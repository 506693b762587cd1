/*
 * Spaces frames on a steady-clock schedule: BeginFrame measures the time between frame starts, and
 * WaitForNextFrame moves _due on by one period and sleeps until then.
 */
#include "app/FramePacer.h"

#include <thread>

namespace orvane::app {

FramePacer::Clock::duration FramePacer::Period(int targetFps) {
  if (targetFps <= 0) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
}

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point due, Clock::time_point now, int targetFps) {
  const auto period = Period(targetFps);
  Clock::time_point next = due + period;
  // At 50 frames a second the period is 20 ms. With due 0 and now 30, next stays 20 and the wait
  // is skipped; with now 45 it is 25 ms late and becomes 45.
  if (now - next > period) next = now;
  return next;
}

double FramePacer::BeginFrame() {
  const auto now = Clock::now();
  if (!_started) {
    _started = true;
    _lastStart = now;
    _due = now;
    return 0.0;
  }
  const double delta = std::chrono::duration<double>(now - _lastStart).count();
  _lastStart = now;
  return delta;
}

void FramePacer::WaitForNextFrame(int targetFps) {
  const auto now = Clock::now();
  if (targetFps <= 0) {
    _due = now;
    return;
  }
  _due = NextDeadline(_due, now, targetFps);
  if (_due > now) std::this_thread::sleep_until(_due);
}

}  // namespace orvane::app
