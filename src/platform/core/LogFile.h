#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

#include "platform/core/Log.h"

namespace orvane::platform {

// The shipped game's warnings and errors on disk, so a player's report can be read afterwards.
// Bounded: when the file would grow past maxBytes it becomes "<name>.1" (the older ".1" becomes
// ".2", and so on up to keptFiles), and a new file starts.
class LogFile {
 public:
  static constexpr std::uintmax_t DefaultMaxBytes = 256 * 1024;
  static constexpr int DefaultKeptFiles = 2;
  static constexpr const char* FileName = "orvane.log";

  explicit LogFile(std::filesystem::path path, std::uintmax_t maxBytes = DefaultMaxBytes,
                   int keptFiles = DefaultKeptFiles);

  void Append(LogLevel level, std::string_view message);
  const std::filesystem::path& path() const { return _path; }

 private:
  void Rotate();
  void Open();

  std::filesystem::path _path;
  std::uintmax_t _maxBytes;
  int _keptFiles;
  std::uintmax_t _size = 0;
  std::ofstream _out;
  std::mutex _mutex;
};

}  // namespace orvane::platform
