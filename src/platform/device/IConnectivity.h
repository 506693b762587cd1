#pragma once

#include "platform/core/Event.h"

namespace orvane::platform {

class IConnectivity {
 public:
  virtual ~IConnectivity() = default;

  virtual bool IsNetworkConnected() = 0;
  virtual void StartMonitoring() = 0;
  // Raised on the main thread with the new state once monitoring has started.
  virtual Event<bool>& OnConnectivityChanged() = 0;
};

}  // namespace orvane::platform
