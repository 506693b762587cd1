/*
 * Reads single pixels of an RGBA picture, moves pictures to and from PNG files, and measures how
 * far two of them differ. Both PNG directions go through an SDL surface and return an empty string
 * on success.
 */
#include "app/gl/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace orvane::render {

std::uint32_t Picture::Rgba(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return 0;
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::string Picture::SavePng(const std::filesystem::path& file) const {
  if (empty()) return "no picture to write to " + file.string();
  // The surface borrows the picture's memory, so freeing it leaves the pixels alone. ABGR8888
  // names the bits from the top down, which on a little-endian machine is R, G, B, A in memory.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return std::string("cannot wrap the picture: ") + SDL_GetError();
  const int rc = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
  return {};
}

std::string Picture::LoadPng(const std::filesystem::path& file, Picture& picture) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return "cannot read " + file.string() + ": " + IMG_GetError();
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) return "cannot convert " + file.string() + ": " + SDL_GetError();
  // The target is touched only from here on, so a failed load leaves it as it was.
  picture.width = converted->w;
  picture.height = converted->h;
  const std::size_t row = static_cast<std::size_t>(converted->w) * 4;
  picture.rgba.resize(row * static_cast<std::size_t>(converted->h));
  // Copied row by row because SDL may pad its rows: the pitch can exceed width * 4.
  for (int y = 0; y < converted->h; ++y) {
    std::memcpy(&picture.rgba[row * static_cast<std::size_t>(y)],
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::size_t>(y) * converted->pitch,
                row);
  }
  SDL_FreeSurface(converted);
  return {};
}

// Alpha is left out. For single pixels that differ by 30 in red alone the result is 30 / 3 = 10.
// Two empty pictures count as wholly different.
double MeanDifference(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
  }
  return sum / (static_cast<double>(a.rgba.size() / 4) * 3.0);
}

}  // namespace orvane::render
