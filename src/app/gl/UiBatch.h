#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "app/gl/Gl.h"
#include "app/gl/ShaderProgram.h"

namespace orvane::render {

// A colour as the vertex carries it: 0..255 per channel (NaN and below 0 read 0).
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  static Rgba8 From(const platform::Color& c);
};

// A point in frame pixels, y down.
struct Pixel {
  float x = 0, y = 0;
};

// A rectangle of the frame in whole pixels, y down.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Textured, coloured triangles gathered into one upload per clip change: the UI, the text (glyphs
// from the atlas) and the sky. Glyphs sample one texture; plain colour (whose reserved white
// texel the texture also holds) is drawn without it. Blending is ordinary alpha over what is
// there, used only where a colour lets the frame show through or a glyph's ink is read.
class UiBatch {
 public:
  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  bool Init(std::string& why);

  // Starts a pass over a frame of this size sampling `texture`; white is where its plain-colour
  // texel sits.
  void Begin(int frameWidth, int frameHeight, GLuint texture, Pixel whiteUv);
  // Draws what is gathered; the next triangles start a new batch.
  void Flush();
  // Only this part of the frame is drawn from now on; none = all of it.
  void SetClip(const std::optional<PixelRect>& clip);

  void Triangle(Pixel a, Pixel b, Pixel c, Rgba8 color);
  void Triangle(Pixel a, Pixel b, Pixel c, Rgba8 ca, Rgba8 cb, Rgba8 cc);
  // A textured quad by its corners (top-left, top-right, bottom-right, bottom-left) and the
  // texture rectangle's corners in the same order.
  void Quad(const Pixel (&corners)[4], const Pixel (&uv)[4], Rgba8 color);

  std::size_t drawCalls() const { return _drawCalls; }

 private:
  struct Vertex {
    float x, y, u, v;
    Rgba8 color;
  };
  // Solid: plain colour at full alpha, written as it is. Fill: plain colour, blended. Textured:
  // glyphs, blended.
  enum class Mode : std::uint8_t { Solid, Fill, Textured };
  struct Run {
    Mode mode;
    std::uint32_t first;
    std::uint32_t count;
  };
  void Open(Mode mode);
  void Push(Pixel p, Pixel uv, Rgba8 color) { _vertices.push_back(Vertex{p.x, p.y, uv.x, uv.y, color}); }
  void ApplyClip();

  ShaderProgram _program;
  ShaderProgram _fillProgram;
  GLint _frameSize = -1;
  GLint _fillFrameSize = -1;
  GLuint _vao = 0;
  GLuint _vbo = 0;
  std::vector<Vertex> _vertices;
  std::vector<Run> _runs;
  GLuint _texture = 0;
  Pixel _white;
  int _width = 1;
  int _height = 1;
  std::optional<PixelRect> _clip;
  std::size_t _drawCalls = 0;
};

}  // namespace orvane::render
