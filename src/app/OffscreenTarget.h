#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace orvane::app {

// A picture in memory with SDL's software renderer drawing into it: the headless and screenshot
// path, which needs no display and no video driver.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return _renderer != nullptr; }
  const std::string& error() const { return _error; }
  SDL_Renderer* renderer() const { return _renderer; }
  SDL_Surface* surface() const { return _surface; }
  int width() const { return _width; }
  int height() const { return _height; }

  // Writes the picture as PNG. Empty on success, else why it failed.
  std::string SavePng(const std::filesystem::path& file) const;
  // Fills this picture with another, scaled to fit (bilinear). Empty on success.
  std::string CopyStretched(const OffscreenTarget& source);
  // RGBA of one pixel, (0,0) top-left; for checks and tests.
  unsigned PixelRgba(int x, int y) const;

 private:
  void Finish() const;

  int _width;
  int _height;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::string _error;
};

}  // namespace orvane::app
