#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::levels {

// A side view of whole tracks for review: each level drawn with the game's own renderer, cut
// into rows laid one under the other, with the path its proof drives (orange where the finger
// is down, blue where it is up). Several levels make a contact sheet.
class TrackRenderer {
 public:
  struct Options {
    int Width = 1800;
    float MetresPerRow = 240.0f;
    int RowHeight = 240;
    bool DrawProof = true;
  };

  // Empty on success, else why the picture could not be made.
  static std::string Render(const std::filesystem::path& assetsDir, const std::vector<int>& levels,
                            const std::filesystem::path& file, const Options& options);
  static std::string Render(const std::filesystem::path& assetsDir, const std::vector<int>& levels,
                            const std::filesystem::path& file) {
    return Render(assetsDir, levels, file, Options{});
  }
};

}  // namespace orvane::levels
