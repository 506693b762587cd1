/*
 * Maps a resource path to a file under the assets root and reads it whole. LoadText goes through
 * Resolve, so the path checks there cover both, and a path that fails any step comes back as an
 * empty optional.
 */
#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/Runtime.h"

namespace orvane::platform {

Resources::Resources(Runtime& runtime) : _root(runtime.options().assetsDir) {
  if (_root.empty()) _root = "assets";
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) const {
  // Resource paths are ours, but refuse anything that would step outside the assets folder.
  std::filesystem::path relative(path);
  if (relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::path withExt = _root / relative;
  // Appends rather than replacing an extension: "a.txt" tries a.txt.json first, then a.txt itself.
  withExt += ".json";
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
  std::filesystem::path exact = _root / relative;
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace orvane::platform
