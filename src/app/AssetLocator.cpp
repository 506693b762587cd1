/*
 * Turns what the process knows about its surroundings into an ordered list of folders and picks
 * the first that exists. FromProcess gathers the inputs, Candidates orders them by path arithmetic
 * alone, and only Find looks at the disk.
 */
#include "app/AssetLocator.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace orvane::app {

namespace fs = std::filesystem;

AssetLocator::Inputs AssetLocator::Inputs::FromProcess(const char* argv0) {
  Inputs in;
  if (const char* env = std::getenv("ORVANE_ASSETS_DIR"); env && *env) in.environment = fs::path(env);
  if (char* base = SDL_GetBasePath()) {
    in.executableDir = fs::path(base);
    // SDL allocated this string, so SDL_free releases it, once the path holds its own copy.
    SDL_free(base);
  } else if (argv0 && *argv0) {
    std::error_code ec;
    fs::path exe = fs::absolute(fs::path(argv0), ec);
    if (!ec) in.executableDir = exe.parent_path();
  }
  std::error_code ec;
  // On failure this yields an empty path, which Candidates skips.
  in.currentDir = fs::current_path(ec);
#ifdef ORVANE_DEFAULT_ASSETS_DIR
  in.buildDefault = fs::path(ORVANE_DEFAULT_ASSETS_DIR);
#endif
  return in;
}

std::vector<fs::path> AssetLocator::Candidates(const Inputs& in) {
  std::vector<fs::path> out;
  if (in.environment) {
    out.push_back(*in.environment);
    return out;
  }
  if (in.executableDir) {
    // Purely textual: /opt/x/bin/ gives /opt/x/assets, with symlinks left unresolved.
    out.push_back((*in.executableDir / ".." / "assets").lexically_normal());
    out.push_back((*in.executableDir / ".." / ".." / "assets").lexically_normal());
    // The installed layout: <prefix>/bin/orvane with <prefix>/share/orvane-drive.
    out.push_back((*in.executableDir / ".." / "share" / InstalledFolderName).lexically_normal());
  }
  if (!in.currentDir.empty()) out.push_back(in.currentDir / "assets");
  if (in.buildDefault) out.push_back(*in.buildDefault);
  // Near the top of the tree two of the rules name the same folder; look (and tell) once.
  std::vector<fs::path> unique;
  // Keeps the first occurrence, so priority survives: from /bin both parent rules give /assets,
  // listed once.
  for (const fs::path& candidate : out) {
    if (std::find(unique.begin(), unique.end(), candidate) == unique.end()) unique.push_back(candidate);
  }
  return unique;
}

std::optional<fs::path> AssetLocator::Find(const Inputs& inputs) {
  for (const fs::path& candidate : Candidates(inputs)) {
    std::error_code ec;
    // With the error code, an unreadable candidate is passed over instead of throwing.
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace orvane::app
