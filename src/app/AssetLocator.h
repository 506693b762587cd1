#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace orvane::app {

// Finds the game's assets folder at run time: $ORVANE_ASSETS_DIR, then <exe>/../assets,
// <exe>/../../assets, <exe>/../share/orvane-drive (what `cmake --install` lays out), ./assets,
// then the assets of the source tree the binary was built from (ORVANE_DEFAULT_ASSETS_DIR, set
// by the build), so a build folder anywhere still runs.
class AssetLocator {
 public:
  static constexpr const char* InstalledFolderName = "orvane-drive";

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
