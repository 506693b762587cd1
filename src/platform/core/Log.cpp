#include "platform/core/Log.h"

#include <cstdio>

namespace orvane::platform {

void Log::Write(LogLevel level, std::string_view message) {
  if (_tap) _tap(level, message);
  if (level == LogLevel::Debug && !_enabled) return;
  if (level != LogLevel::Debug && _fileSink) _fileSink(level, message);
  if (_sink) {
    _sink(level, message);
    return;
  }
  // Debug lines are for a sink (tests, a log file); a player's terminal gets warnings and errors.
  if (level == LogLevel::Debug) return;
  const char* prefix = level == LogLevel::Error ? "error: " : "warning: ";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Log& Log::Global() {
  static Log log;
  return log;
}

}  // namespace orvane::platform
