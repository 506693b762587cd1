#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace orvane::app {

// Finds the game's assets folder at run time, so no machine path is built into the program:
// $ORVANE_ASSETS_DIR, then <exe>/../assets, <exe>/../../assets, ./assets, then the build's
// optional default (ORVANE_DEFAULT_ASSETS_DIR, when the build defines one).
class AssetLocator {
 public:
  struct Inputs {
    std::optional<std::filesystem::path> environment;  // ORVANE_ASSETS_DIR
    std::optional<std::filesystem::path> executableDir;
    std::filesystem::path currentDir;
    std::optional<std::filesystem::path> buildDefault;
    static Inputs FromProcess(const char* argv0);
  };

  static std::vector<std::filesystem::path> Candidates(const Inputs& inputs);
  // The first candidate that is a folder. An ORVANE_ASSETS_DIR that is not a folder is not
  // silently passed over: nothing is found, so the caller can say the setting is wrong.
  static std::optional<std::filesystem::path> Find(const Inputs& inputs);
};

}  // namespace orvane::app
