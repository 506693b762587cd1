/*
 * Gives a test its own folder on disk, with helpers to write and read files by name inside it. The
 * object owns the folder from construction to destruction, which is why it cannot be copied: two
 * owners would both remove it.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace orvane::devicetest {

// A fresh temporary folder per test, removed afterwards.
class DeviceTestDir {
 public:
  DeviceTestDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-device-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own buffer. On failure _path
    // stays empty.
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~DeviceTestDir() {
    // The error_code overload reports file system errors here instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  DeviceTestDir(const DeviceTestDir&) = delete;
  DeviceTestDir& operator=(const DeviceTestDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }

  void Write(const std::string& name, const std::string& content) const {
    // Binary mode keeps the bytes as given, so Read can be compared exactly.
    std::ofstream(_path / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(_path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Lines(const std::string& name) const {
    std::ifstream in(_path / name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace orvane::devicetest
