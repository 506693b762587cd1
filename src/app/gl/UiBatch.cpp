/*
 * Gathers coloured and glyph triangles in memory and sends them to GL in one upload per Flush,
 * drawn in the order they came. Neighbours that need the same shader and blending share a run, and
 * so a draw call. Init must succeed once with a GL context current; a pass is then Begin, any
 * number of shapes and clip changes, and a closing Flush, since Begin throws away what was not
 * flushed.
 */
#include "app/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace orvane::render {

namespace {

// Both programs share this: pixel (0, 0) goes to (-1, 1), the top left in clip space, and the far
// corner of the frame to (1, -1).
const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // frame pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uFrameSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uFrameSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uFrameSize.y * 2.0, 0.0, 1.0);
}
)";

// The texture holds coverage in its red channel: glyph ink, or 1 at the white texel.
const char* FragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// Plain colour: what the white texel would give, without the fetch.
const char* FillFragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = vColor;
}
)";

// Rounds to the nearest step, so 0.999 becomes 255 and counts as opaque when a run's mode is
// chosen. The negated test also catches NaN, for which v <= 0 would be false.
std::uint8_t Channel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Rgba8 Rgba8::From(const platform::Color& c) { return Rgba8{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

UiBatch::~UiBatch() {
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool UiBatch::Init(std::string& why) {
  if (!_program.Build(VertexSource, FragmentSource, why)) return false;
  if (!_fillProgram.Build(VertexSource, FillFragmentSource, why)) return false;
  _frameSize = _program.Uniform("uFrameSize");
  _fillFrameSize = _fillProgram.Uniform("uFrameSize");
  _program.Use();
  // The sampler is set once, as a program keeps its uniforms; unit 0 is the one Flush binds the
  // texture to.
  glUniform1i(_program.Uniform("uTexture"), 0);
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void UiBatch::Begin(int frameWidth, int frameHeight, GLuint texture, Pixel whiteUv) {
  _vertices.clear();
  _runs.clear();
  // At least 1, because the vertex shader divides by both sizes.
  _width = std::max(1, frameWidth);
  _height = std::max(1, frameHeight);
  _texture = texture;
  _white = whiteUv;
  _clip.reset();
  _drawCalls = 0;
  glDisable(GL_SCISSOR_TEST);
}

// Rows are flipped here: in a frame 720 high, a clip at y 100 and 50 high starts at row 570.
// Negative sizes become 0, since glScissor rejects them.
void UiBatch::ApplyClip() {
  if (!_clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom.
  glScissor(_clip->x, _height - (_clip->y + _clip->height), std::max(0, _clip->width), std::max(0, _clip->height));
}

void UiBatch::SetClip(const std::optional<PixelRect>& clip) {
  if (clip == _clip) return;
  // What is gathered belongs to the old clip and Flush reads _clip, so this must come before the
  // new value is stored.
  Flush();
  _clip = clip;
}

void UiBatch::Flush() {
  if (_vertices.size() < 3) {
    _vertices.clear();
    _runs.clear();
    return;
  }
  const auto fw = static_cast<float>(_width), fh = static_cast<float>(_height);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const std::size_t bytes = _vertices.size() * sizeof(Vertex);
  // Fresh storage for every upload: rewriting a buffer that queued draws still read would make
  // the driver finish them first (a binning rasterizer then stores and reloads the whole frame).
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), _vertices.data(), GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Alpha has its own factors so the frame's opacity is not worn down: 0.5 over 1 stays 1, where
  // the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ApplyClip();
  // Runs in the order given, each with the least work its pixels need: solid colour is written
  // as it is, only what lets the frame show through is blended, only glyphs read the texture.
  bool fillUsed = false, textureUsed = false;
  for (const Run& run : _runs) {
    if (run.mode == Mode::Textured) {
      _program.Use();
      if (!textureUsed) glUniform2f(_frameSize, fw, fh);
      textureUsed = true;
    } else {
      _fillProgram.Use();
      if (!fillUsed) glUniform2f(_fillFrameSize, fw, fh);
      fillUsed = true;
    }
    if (run.mode == Mode::Solid) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++_drawCalls;
  }
  glBindVertexArray(0);
  _vertices.clear();
  _runs.clear();
}

// Call this before pushing vertices: a new run starts at the current vertex count. Two solid
// triangles and then a glyph give a solid run from 0 and a textured one from 6.
void UiBatch::Open(Mode mode) {
  if (_runs.empty() || _runs.back().mode != mode) {
    _runs.push_back(Run{mode, static_cast<std::uint32_t>(_vertices.size()), 0});
  }
}

void UiBatch::Triangle(Pixel a, Pixel b, Pixel c, Rgba8 color) { Triangle(a, b, c, color, color, color); }

void UiBatch::Triangle(Pixel a, Pixel b, Pixel c, Rgba8 ca, Rgba8 cb, Rgba8 cc) {
  // One translucent corner is enough to need blending, as the colour is interpolated across the
  // whole triangle.
  Open(ca.a == 255 && cb.a == 255 && cc.a == 255 ? Mode::Solid : Mode::Fill);
  Push(a, _white, ca);
  Push(b, _white, cb);
  Push(c, _white, cc);
  _runs.back().count += 3;
}

void UiBatch::Quad(const Pixel (&p)[4], const Pixel (&uv)[4], Rgba8 color) {
  Open(Mode::Textured);
  _runs.back().count += 6;
  Push(p[0], uv[0], color);
  Push(p[1], uv[1], color);
  Push(p[2], uv[2], color);
  Push(p[0], uv[0], color);
  Push(p[2], uv[2], color);
  Push(p[3], uv[3], color);
}

}  // namespace orvane::render
