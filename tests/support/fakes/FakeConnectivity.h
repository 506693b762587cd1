#pragma once

#include "platform/device/IConnectivity.h"

namespace orvane::fakes {

// Connected by default; SetConnected raises the change event when the state moves and
// monitoring has started.
class FakeConnectivity : public platform::IConnectivity {
 public:
  bool IsNetworkConnected() override {
    ++_queryCount;
    return _connected;
  }
  void StartMonitoring() override {
    _monitoring = true;
    ++_startCount;
  }
  platform::Event<bool>& OnConnectivityChanged() override { return _onChanged; }

  void SetConnected(bool connected) {
    if (connected == _connected) return;
    _connected = connected;
    if (_monitoring) _onChanged.Raise(connected);
  }
  bool IsMonitoring() const { return _monitoring; }
  int StartCount() const { return _startCount; }
  int QueryCount() const { return _queryCount; }

 private:
  platform::Event<bool> _onChanged;
  bool _connected = true;
  bool _monitoring = false;
  int _startCount = 0;
  int _queryCount = 0;
};

}  // namespace orvane::fakes
