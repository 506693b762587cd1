#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane::render {

// An RGBA picture in memory, row 0 at the top: a frame read back from the GPU, or a PNG.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return rgba.empty(); }
  // 0xRRGGBBAA of one pixel; 0 outside.
  std::uint32_t Rgba(int x, int y) const;

  // Empty on success, else why it failed.
  std::string SavePng(const std::filesystem::path& file) const;
  static std::string LoadPng(const std::filesystem::path& file, Picture& picture);
};

// Mean absolute difference per colour channel (RGB) over all pixels, 0..255; 255 when the sizes
// differ.
double MeanDifference(const Picture& a, const Picture& b);

}  // namespace orvane::render
