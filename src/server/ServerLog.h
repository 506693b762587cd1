#pragma once

#include <mutex>
#include <string_view>

namespace orvane::server {

// Timestamped lines on stderr, one writer at a time. Callers never pass a secret or a body.
class ServerLog {
 public:
  void Info(std::string_view line) { Write("info", line); }
  void Error(std::string_view line) { Write("error", line); }

 private:
  void Write(std::string_view level, std::string_view line);
  std::mutex _mutex;
};

}  // namespace orvane::server
