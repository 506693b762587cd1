#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace orvane::platform {

// Work posted from another thread runs at the start of the next frame on the main thread.
// This queue is the only place in the game that takes a lock.
class MainThread {
 public:
  void Post(std::function<void()> work);
  // Runs what was posted before the call; work posted meanwhile waits for the next frame.
  void Drain();
  bool Empty() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _queue;
};

}  // namespace orvane::platform
