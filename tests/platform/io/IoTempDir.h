#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace orvane::platform::iotest {

// A fresh folder under the system temp dir, removed with everything in it.
class IoTempDir {
 public:
  IoTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-io-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~IoTempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  IoTempDir(const IoTempDir&) = delete;
  IoTempDir& operator=(const IoTempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  bool Valid() const { return !_path.empty(); }

 private:
  std::filesystem::path _path;
};

}  // namespace orvane::platform::iotest
