#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::platform {

class Runtime;

// Loads game data by resource path ("Levels/Level7") from the assets folder.
class Resources {
 public:
  explicit Resources(Runtime& runtime);
  explicit Resources(std::filesystem::path root) : _root(std::move(root)) {}

  // Text of <root>/<path>.json, or of <root>/<path> when it names a file; nothing when absent.
  std::optional<std::string> LoadText(std::string_view path) const;
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;
  const std::filesystem::path& root() const { return _root; }

 private:
  std::filesystem::path _root;
};

}  // namespace orvane::platform
