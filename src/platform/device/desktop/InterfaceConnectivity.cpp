/*
 * Derives one connected flag from the host's network interfaces and raises an event when it
 * changes. StartMonitoring takes the baseline; later reads through IsNetworkConnected, made
 * directly or by Poll, are compared with it.
 */
#include "platform/device/desktop/InterfaceConnectivity.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

namespace orvane::platform::desktop {

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

InterfaceConnectivity::InterfaceConnectivity(Log& log) : InterfaceConnectivity(log, QueryInterfaces, SteadySeconds) {}

InterfaceConnectivity::InterfaceConnectivity(Log& log, Query query, Clock clock)
    : _log(log), _query(std::move(query)), _clock(std::move(clock)) {}

bool InterfaceConnectivity::Read() {
  _everRead = true;
  // Direct reads count too, so they push back the next read by Poll.
  _lastRead = _clock();
  return _query(_log);
}

bool InterfaceConnectivity::QueryInterfaces(Log& log) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    log.Warning(std::string("connectivity: cannot list network interfaces: ") + std::strerror(errno));
    return false;
  }
  bool connected = false;
  for (ifaddrs* it = list; it != nullptr && !connected; it = it->ifa_next) {
    // getifaddrs may list an interface without an address, leaving this pointer null.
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
  const bool connected = Read();
  if (_monitoring && connected != _lastState) {
    // Stored before the event is raised, so a handler that calls IsNetworkConnected does not raise
    // the same change again.
    _lastState = connected;
    _log.Debug(std::string("connectivity: ") + (connected ? "connected" : "disconnected"));
    _onChanged.Raise(connected);
  }
  return connected;
}

void InterfaceConnectivity::StartMonitoring() {
  if (_monitoring) return;
  // The first reading is only a baseline and raises nothing.
  _lastState = Read();
  _monitoring = true;
}

void InterfaceConnectivity::Poll() {
  if (!_monitoring) return;
  // Last read at 10.0: a poll at 10.4 returns here, one at 11.0 reads again.
  if (_everRead && _clock() - _lastRead < MinPollSeconds) return;
  IsNetworkConnected();
}

}  // namespace orvane::platform::desktop
