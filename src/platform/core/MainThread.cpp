/*
 * Collects work under a lock and runs it, in posting order, on the thread that calls Drain.
 */
#include "platform/core/MainThread.h"

namespace orvane::platform {

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(work));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_queue);
  }
  // Runs unlocked, so work may itself call Post.
  for (auto& work : batch) work();
}

bool MainThread::Empty() const {
  std::lock_guard lock(_mutex);
  return _queue.empty();
}

}  // namespace orvane::platform
