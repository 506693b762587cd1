#pragma once

#include <memory>

struct SDL_Renderer;

namespace orvane::platform {
class Runtime;
}

namespace orvane::render {
class FontCache;
}

namespace orvane::app {

using render::FontCache;
class TextPainter;
class UiPainter;
class WorldPainter;

// Draws what the runtime's scenes hold into an SDL renderer: the sky and the world through the
// main camera, then every active canvas by sort order. Game code never draws; this reads the
// scene. One per SDL renderer (textures belong to their renderer).
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontCache& fonts);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Render(platform::Runtime& runtime, int pixelWidth, int pixelHeight);

 private:
  SDL_Renderer* _renderer;
  std::unique_ptr<TextPainter> _text;
  std::unique_ptr<UiPainter> _ui;
  std::unique_ptr<WorldPainter> _world;
};

}  // namespace orvane::app
