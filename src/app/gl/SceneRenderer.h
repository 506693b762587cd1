#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/gl/FrameBuffer.h"
#include "app/gl/Picture.h"

namespace orvane::platform {
class Runtime;
}

namespace orvane::render {

class FontCache;
class GlContext;
class GlyphAtlas;
class TextDrawer;
class UiBatch;
class UiPass;
class WorldPass;

// Draws what the runtime's scenes hold on the current OpenGL ES 3 context: the world pass (each
// camera: its clear, the sky, depth-tested solids with fog, then see-through pieces back to
// front, then world labels), then the UI pass (every active canvas by sort order). Game code
// never draws; this reads the scene. One per context: its textures and buffers belong to it.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the shaders, buffers and the glyph atlas; false with the reason.
  bool Init(std::string& why);

  // Draws a frame of this size into the bound framebuffer.
  void Render(platform::Runtime& runtime, int pixelWidth, int pixelHeight);
  // Draws into the offscreen frame (kept between calls) and leaves it bound.
  bool RenderOffscreen(platform::Runtime& runtime, int pixelWidth, int pixelHeight, std::string& why);
  // The offscreen frame's pixels, stretched to the shown size when that differs (a lower render
  // resolution is shown stretched over the screen).
  Picture ReadOffscreen(int shownWidth, int shownHeight, std::string& why);
  const FrameBuffer& offscreen() const { return _frame; }
  // Waits until the GPU has drawn everything asked of it (for measuring).
  void Finish() const;

  // Triangles and draw calls of the last frame.
  std::size_t worldTriangles() const;
  std::size_t uiDrawCalls() const;
  const FontCache& fonts() const { return *_fonts; }

 private:
  std::unique_ptr<FontCache> _fonts;
  std::unique_ptr<GlyphAtlas> _atlas;
  std::unique_ptr<UiBatch> _batch;
  std::unique_ptr<TextDrawer> _text;
  std::unique_ptr<WorldPass> _world;
  std::unique_ptr<UiPass> _ui;
  FrameBuffer _frame;
  FrameBuffer _shown;
  bool _ready = false;
  // From which row (y down) the last frame's solid UI covered the frame, and for what.
  struct CoverKey {
    std::uint64_t runtime;
    int width, height;
    bool operator==(const CoverKey&) const = default;
  };
  struct UiCover {
    CoverKey key;
    int from;
  };
  std::optional<UiCover> _uiCover;
};

// A headless context with its renderer: screenshots, the level tool's previews, tests.
class HeadlessRenderer {
 public:
  // Null with the reason when no headless ES 3 context can be made.
  static std::unique_ptr<HeadlessRenderer> Create(std::string& why);
  ~HeadlessRenderer();

  // The runtime's frame at this size; empty with the reason on failure.
  Picture Draw(platform::Runtime& runtime, int width, int height, std::string& why);
  SceneRenderer& renderer() { return *_renderer; }
  GlContext& context() { return *_context; }

 private:
  HeadlessRenderer() = default;
  std::unique_ptr<GlContext> _context;
  std::unique_ptr<SceneRenderer> _renderer;
};

}  // namespace orvane::render
