#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::platform::desktop {

// Replaces a file so that a crash leaves either the old or the new content, never half of one:
// write a sibling temporary, flush it to disk, rename it over the target.
class AtomicFileWriter {
 public:
  // Creates missing parent folders. On failure returns false and describes why in error.
  static bool Write(const std::filesystem::path& path, std::string_view content, std::string& error);
};

}  // namespace orvane::platform::desktop
