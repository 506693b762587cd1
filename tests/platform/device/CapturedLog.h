/*
 * Gives device tests a Log that remembers its lines: the sink set in the constructor copies each
 * message with its level into a vector, which the tests then count or read. The sink captures
 * this, so the object must stay in place while its Log is in use.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace orvane::devicetest {

// A log whose lines the test can read.
class CapturedLog {
 public:
  CapturedLog() {
    _log.SetSink([this](platform::LogLevel level, std::string_view message) {
      _lines.emplace_back(level, std::string(message));
    });
  }
  platform::Log& Log() { return _log; }
  int Count(platform::LogLevel level) const {
    int count = 0;
    for (const auto& line : _lines) count += line.first == level ? 1 : 0;
    return count;
  }
  const std::vector<std::pair<platform::LogLevel, std::string>>& Lines() const { return _lines; }

 private:
  platform::Log _log;
  std::vector<std::pair<platform::LogLevel, std::string>> _lines;
};

}  // namespace orvane::devicetest
