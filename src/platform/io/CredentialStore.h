#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/IoResult.h"

namespace orvane::platform {

// Named secrets (the backend account password) in the file "credentials" of the data dir,
// readable by the owner only (0600). Every change replaces the file atomically, so a crash
// leaves the old or the new set, never a torn one. Values are never logged.
class CredentialStore {
 public:
  static constexpr const char* FileName = "credentials";

  explicit CredentialStore(std::filesystem::path dataDir);

  std::optional<std::string> Get(std::string_view name) const;
  // False (and logged, without the value) when the file cannot be written. Values must be UTF-8.
  bool Set(std::string_view name, std::string_view value);
  // True when the name is gone afterwards, also when it was never there.
  bool Delete(std::string_view name);

  std::filesystem::path FilePath() const { return _dataDir / FileName; }

 private:
  using Entries = std::map<std::string, std::string, std::less<>>;

  Entries Read() const;
  IoStatus Write(const Entries& entries) const;

  std::filesystem::path _dataDir;
};

}  // namespace orvane::platform
