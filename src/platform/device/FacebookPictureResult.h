#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::platform {

// A picture as RGBA8 rows, top row first; Error is empty when the picture is there.
struct FacebookPictureResult {
  std::string Error;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  bool Ok() const { return Error.empty() && Width > 0 && Height > 0; }
};

}  // namespace orvane::platform
