#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace orvane::platform::desktop {

// Appends one JSON object per line to a file, each stamped with the time it was written. Several
// instances may share one file: each line goes out in a single append.
class JsonLinesLog {
 public:
  explicit JsonLinesLog(std::filesystem::path file, Log& log = Log::Global());

  // Writes {"ts": ..., <members of entry>}. A failure is logged once until a line succeeds again.
  bool Append(const nlohmann::ordered_json& entry);
  const std::filesystem::path& File() const { return _file; }

  // ISO 8601 in UTC with milliseconds, e.g. "2024-05-01T12:00:00.250Z".
  static std::string Timestamp(std::chrono::system_clock::time_point time);
  // Compact JSON that never throws: invalid UTF-8 is replaced.
  static std::string Dump(const nlohmann::ordered_json& value);

 private:
  std::filesystem::path _file;
  Log& _log;
  bool _failureReported = false;
};

}  // namespace orvane::platform::desktop
