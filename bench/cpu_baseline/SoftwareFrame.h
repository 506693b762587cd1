#pragma once

#include <memory>
#include <string>

#include "app/gl/Picture.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace orvane::platform {
class Runtime;
}

namespace orvane::render {
class FontCache;
}

namespace orvane::bench::cpu {

class TextPainter;
class UiPainter;
class WorldPainter;

// The game's drawing as it was before the GL renderer, kept only to measure against: a picture
// in memory with SDL's software renderer drawing into it, the world through the software
// depth rasterizer, then every canvas as SDL triangles and text as SDL_ttf line textures.
class SoftwareFrame {
 public:
  SoftwareFrame(int width, int height);
  ~SoftwareFrame();
  SoftwareFrame(const SoftwareFrame&) = delete;
  SoftwareFrame& operator=(const SoftwareFrame&) = delete;

  bool ok() const { return _renderer != nullptr; }
  const std::string& error() const { return _error; }

  // Draws what the runtime's scenes hold and waits until the pixels are in the picture.
  void Draw(platform::Runtime& runtime);
  // The picture drawn last, RGBA, row 0 at the top.
  render::Picture Read() const;

 private:
  int _width;
  int _height;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::string _error;
  std::unique_ptr<render::FontCache> _fonts;
  std::unique_ptr<TextPainter> _text;
  std::unique_ptr<UiPainter> _ui;
  std::unique_ptr<WorldPainter> _world;
};

}  // namespace orvane::bench::cpu
