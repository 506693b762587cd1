#include "platform/device/desktop/InterfaceConnectivity.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orvane::platform::desktop {

InterfaceConnectivity::InterfaceConnectivity(Log& log) : _log(log) {}

bool InterfaceConnectivity::QueryInterfaces(Log& log) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    log.Warning(std::string("connectivity: cannot list network interfaces: ") + std::strerror(errno));
    return false;
  }
  bool connected = false;
  for (ifaddrs* it = list; it != nullptr && !connected; it = it->ifa_next) {
    if (it->ifa_addr == nullptr) continue;
    const int family = it->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = it->ifa_flags;
    if ((flags & IFF_LOOPBACK) != 0) continue;
    connected = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0;
  }
  ::freeifaddrs(list);
  return connected;
}

bool InterfaceConnectivity::IsNetworkConnected() {
  const bool connected = QueryInterfaces(_log);
  if (_monitoring && connected != _lastState) {
    _lastState = connected;
    _log.Debug(std::string("connectivity: ") + (connected ? "connected" : "disconnected"));
    _onChanged.Raise(connected);
  }
  return connected;
}

void InterfaceConnectivity::StartMonitoring() {
  if (_monitoring) return;
  _lastState = QueryInterfaces(_log);
  _monitoring = true;
}

void InterfaceConnectivity::Poll() {
  if (_monitoring) IsNetworkConnected();
}

}  // namespace orvane::platform::desktop
