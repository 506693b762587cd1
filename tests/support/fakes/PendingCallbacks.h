#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/MainThread.h"

namespace orvane::fakes {

// Holds a fake service's callbacks until the test lets them through, so they never run inside
// the call that caused them. With a MainThread they go there (and are dropped if the fake is gone
// by then); without one the test calls DeliverPending.
class PendingCallbacks {
 public:
  explicit PendingCallbacks(platform::MainThread* mainThread = nullptr) : _mainThread(mainThread) {}

  void Post(std::function<void()> callback) {
    if (_mainThread != nullptr) {
      _mainThread->Post([alive = std::weak_ptr<bool>(_alive), callback = std::move(callback)]() {
        if (alive.lock()) callback();
      });
      return;
    }
    _queue.push_back(std::move(callback));
  }

  // Runs what was queued before the call; callbacks queued meanwhile wait for the next call.
  std::size_t DeliverPending() {
    std::vector<std::function<void()>> batch;
    batch.swap(_queue);
    for (auto& callback : batch) callback();
    return batch.size();
  }

  // Delivers batch after batch until nothing is left (bounded, in case callbacks keep queueing).
  void DeliverAll(int maxBatches = 100) {
    while (maxBatches-- > 0 && DeliverPending() > 0) {
    }
  }

  std::size_t PendingCount() const { return _queue.size(); }

 private:
  platform::MainThread* _mainThread;
  std::vector<std::function<void()>> _queue;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace orvane::fakes
