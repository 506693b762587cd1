#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane::platform {
class Runtime;
}

namespace orvane::test {

// An RGBA picture, row 0 at the top.
struct TestPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The scene as the game's renderer draws it at this size.
TestPicture RenderPicture(platform::Runtime& runtime, int width, int height);

// Empty on success, else why not.
std::string SavePicture(const TestPicture& picture, const std::filesystem::path& file);
std::string LoadPicture(const std::filesystem::path& file, TestPicture& picture);

// Mean absolute difference per channel (RGB) over all pixels, 0..255; sizes must match.
double MeanDifference(const TestPicture& a, const TestPicture& b);

}  // namespace orvane::test
