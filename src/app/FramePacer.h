#pragma once

#include <chrono>

namespace orvane::app {

// Measures the wall time between frames and sleeps the rest of each frame away, so a window
// runs at the runtime's target frame rate instead of as fast as the machine can draw.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Wall seconds since the previous call; 0 on the first (the runtime's first frame has no dt).
  double BeginFrame();
  // After a pause: the next frame measures from now (a delta of 0) instead of the whole pause.
  void Restart() { _started = false; }
  // Sleeps until the next frame is due; targetFps <= 0 means no pacing.
  void WaitForNextFrame(int targetFps);

  // When the next frame is due after a frame that was due at `due`, seen at `now`. A frame
  // more than one period late restarts the schedule instead of racing to catch up.
  static Clock::time_point NextDeadline(Clock::time_point due, Clock::time_point now, int targetFps);
  static Clock::duration Period(int targetFps);

 private:
  Clock::time_point _lastStart{};
  Clock::time_point _due{};
  bool _started = false;
};

}  // namespace orvane::app
