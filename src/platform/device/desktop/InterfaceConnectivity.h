#pragma once

#include <functional>

#include "platform/core/Log.h"
#include "platform/device/IConnectivity.h"

namespace orvane::platform::desktop {

// Connected means some non-loopback network interface is up, running and has an address.
// A desktop gets no push notice of changes, so the frame loop calls Poll now and then.
class InterfaceConnectivity : public IConnectivity {
 public:
  // The network changes on the wall clock, not the game's: a headless run on a fixed frame
  // step polls far more often than that, so Poll reads the interfaces at most this often.
  static constexpr double MinPollSeconds = 1.0;

  // Answers whether the host is connected.
  using Query = std::function<bool(Log&)>;
  // Wall-clock seconds from any fixed start.
  using Clock = std::function<double()>;

  explicit InterfaceConnectivity(Log& log = Log::Global());
  InterfaceConnectivity(Log& log, Query query, Clock clock);

  bool IsNetworkConnected() override;
  void StartMonitoring() override;
  Event<bool>& OnConnectivityChanged() override { return _onChanged; }

  // Re-reads the interfaces, unless they were read less than MinPollSeconds ago, and raises
  // OnConnectivityChanged when the state moved. IsNetworkConnected always reads them.
  void Poll();

  static bool QueryInterfaces(Log& log);

 private:
  bool Read();

  Log& _log;
  Query _query;
  Clock _clock;
  bool _everRead = false;
  double _lastRead = 0;
  Event<bool> _onChanged;
  bool _monitoring = false;
  bool _lastState = false;
};

}  // namespace orvane::platform::desktop
