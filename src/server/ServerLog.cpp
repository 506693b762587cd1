/*
 * Writes one stderr line per call, made of a UTC time stamp, the level and the text; the stamp is
 * built before the lock is taken, so the lock covers only the output.
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace orvane::server {

void ServerLog::Write(std::string_view level, std::string_view line) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::lock_guard lock(_mutex);
  // A string_view need not end in a zero byte, so both are printed by length.
  std::fprintf(stderr, "%s.%03dZ orvane-server %.*s: %.*s\n", stamp, static_cast<int>(millis),
               static_cast<int>(level.size()), level.data(), static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

}  // namespace orvane::server
