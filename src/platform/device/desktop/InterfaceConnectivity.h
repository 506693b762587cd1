#pragma once

#include "platform/core/Log.h"
#include "platform/device/IConnectivity.h"

namespace orvane::platform::desktop {

// Connected means some non-loopback network interface is up, running and has an address.
// A desktop gets no push notice of changes, so the frame loop calls Poll now and then.
class InterfaceConnectivity : public IConnectivity {
 public:
  explicit InterfaceConnectivity(Log& log = Log::Global());

  bool IsNetworkConnected() override;
  void StartMonitoring() override;
  Event<bool>& OnConnectivityChanged() override { return _onChanged; }

  // Re-reads the interfaces and raises OnConnectivityChanged when the state moved.
  void Poll();

  static bool QueryInterfaces(Log& log);

 private:
  Log& _log;
  Event<bool> _onChanged;
  bool _monitoring = false;
  bool _lastState = false;
};

}  // namespace orvane::platform::desktop
