#include "render/RenderTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include <memory>

#include "render/SceneRenderer.h"

namespace orvane::test {

TestPicture RenderPicture(platform::Runtime& runtime, int width, int height) {
  // One headless context for the whole test run: making one costs more than a frame.
  static std::string why;
  static std::unique_ptr<render::HeadlessRenderer> renderer = render::HeadlessRenderer::Create(why);
  TestPicture picture;
  if (!renderer) {
    ADD_FAILURE() << "no headless OpenGL ES 3 context: " << why;
    return picture;
  }
  std::string error;
  render::Picture drawn = renderer->Draw(runtime, width, height, error);
  if (drawn.empty()) {
    ADD_FAILURE() << error;
    return picture;
  }
  picture.width = drawn.width;
  picture.height = drawn.height;
  picture.rgba = std::move(drawn.rgba);
  return picture;
}

std::string SavePicture(const TestPicture& picture, const std::filesystem::path& file) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                         picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return SDL_GetError();
  const int rc = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  return rc == 0 ? std::string() : "cannot write " + file.string() + ": " + IMG_GetError();
}

std::string LoadPicture(const std::filesystem::path& file, TestPicture& picture) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return "cannot read " + file.string() + ": " + IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return SDL_GetError();
  picture.width = rgba->w;
  picture.height = rgba->h;
  picture.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return {};
}

double MeanDifference(const TestPicture& a, const TestPicture& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
  }
  return sum / (static_cast<double>(a.rgba.size() / 4) * 3.0);
}

}  // namespace orvane::test
