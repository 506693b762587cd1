#include "app/gl/WorldPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "app/gl/RuntimeStamp.h"
#include "app/gl/SpriteShape.h"
#include "app/gl/TextDrawer.h"

namespace orvane::render {

using platform::Color;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// The fog term is linear in view depth, so it is worked out per vertex and interpolated (exact
// under perspective-correct interpolation); the fragment shader only takes the exponential.
// Unfogged (unlit or fog-free) vertices carry a term that leaves the colour as it is.
const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // view space
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aFogged;
uniform mat4 uProjection;
uniform vec2 uFogLine;  // term = uFogLine.x + uFogLine.y * view depth
uniform float uFogClear;  // the term that means no fog
out vec4 vColor;
out float vFog;
void main() {
  vColor = aColor;
  // Not clamped: a face reaching behind the eye interpolates to the right term in front of it.
  vFog = mix(uFogClear, uFogLine.x - uFogLine.y * aPosition.z, aFogged);
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// One program per fog mode: the scene's fog by view depth d, linear (end - d) / (end - start),
// exponential e^(-density d), squared e^(-(density d)^2); the surface keeps that share of its own
// colour and the rest is fog colour.
const char* FragmentTemplate = R"(
precision highp float;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
#if FOG_MODE == 0
  outColor = vColor;
#else
#if FOG_MODE == 1
  float visible = clamp(vFog, 0.0, 1.0);
#elif FOG_MODE == 2
  float visible = exp2(-vFog);
#else
  float visible = exp2(-vFog * vFog);
#endif
  outColor = vec4(mix(uFogColor, vColor.rgb, visible), vColor.a);
#endif
}
)";

constexpr float Log2E = 1.44269504f;

Color Clamp01(Color c) {
  return Color{std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
               std::clamp(c.a, 0.0f, 1.0f)};
}
Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vector3 Transform(const glm::mat4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }

Rgba8 Opaque(const Color& c) {
  Rgba8 out = Rgba8::From(c);
  out.a = 255;
  return out;
}

bool SameLighting(const std::vector<WorldPass::Sun>& a, const Color& ambientA, const std::vector<WorldPass::Sun>& b,
                  const Color& ambientB) {
  if (!(ambientA == ambientB) || a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].direction != b[i].direction || !(a[i].color == b[i].color)) return false;
  }
  return true;
}

// A renderer with no material is drawn light grey.
Surface SurfaceOf(const platform::Renderer& renderer) {
  Surface s;
  if (const auto& m = renderer.material()) {
    s.base = m->color();
    s.emission = m->emissionColor();
    s.unlit = m->unlit();
    s.fogged = !m->unlit() && m->fogged();
  }
  return s;
}

int FogMode(const platform::RenderSettings& settings) {
  if (!settings.fog()) return 0;
  switch (settings.fogMode()) {
    case platform::FogMode::Linear:
      return 1;
    case platform::FogMode::Exponential:
      return 2;
    case platform::FogMode::ExponentialSquared:
      return 3;
  }
  return 0;
}

}  // namespace

struct WorldPass::View {
  glm::mat4 view{1.0f};
  glm::mat4 proj{1.0f};
  Vector3 eye{0, 0, 0};
  Vector3 forward{0, 0, 1};
  float near = 0.3f;
  float far = 1000.0f;
  bool orthographic = false;
  float areaX = 0, areaY = 0, areaW = 1, areaH = 1;  // pixels, y down
  PixelRect pixels;
  int cullingMask = -1;
  // Skybox cameras: the gradient fills what the solids left, after them.
  bool sky = false;
  Rgba8 skyTop, skyBottom;

  bool Sees(int layer) const {
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
  }
  // Whether a view-space sphere can touch the view at all.
  bool MaySee(const Vector3& centre, float radius) const {
    const float depth = -centre.z;
    if (depth + radius < near || depth - radius > far) return false;
    const float reach = orthographic ? 1.0f : std::max(depth + radius, 0.0f);
    const float halfW = reach / proj[0][0];
    const float halfH = reach / proj[1][1];
    return std::abs(centre.x) - radius * 1.5f <= halfW && std::abs(centre.y) - radius * 1.5f <= halfH;
  }
  // Pixels per world unit at a depth, vertically.
  float PixelsPerUnit(float depth) const {
    const float k = proj[1][1] * areaH * 0.5f;
    return orthographic ? k : k / std::max(depth, 1e-4f);
  }
};

WorldPass::WorldPass(UiBatch& batch, TextDrawer& text) : _batch(batch), _text(text) {}

WorldPass::~WorldPass() {
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool WorldPass::Init(std::string& why) {
  for (int mode = 0; mode < FogModes; ++mode) {
    const std::string fragment = "#version 300 es\n#define FOG_MODE " + std::to_string(mode) + "\n" + FragmentTemplate;
    Program& p = _programs[mode];
    if (!p.program.Build(VertexSource, fragment.c_str(), why)) return false;
    p.projection = p.program.Uniform("uProjection");
    p.fogLine = p.program.Uniform("uFogLine");
    p.fogClear = p.program.Uniform("uFogClear");
    p.fogColor = p.program.Uniform("uFogColor");
  }
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, fogged)));
  glBindVertexArray(0);
  return true;
}

WorldPass::Sun WorldPass::DefaultSun() { return Sun{glm::normalize(Vector3(0.35f, -0.8f, 0.45f)), Color::White()}; }

Color WorldPass::Shade(const Color& base, const Color& emission, const Vector3& normal, const Color& ambient,
                       const std::vector<Sun>& suns) {
  Color light = ambient;
  for (const Sun& sun : suns) {
    const float k = std::max(0.0f, -glm::dot(normal, sun.direction));
    light.r += sun.color.r * k;
    light.g += sun.color.g * k;
    light.b += sun.color.b * k;
  }
  return Clamp01(
      Color{base.r * light.r + emission.r, base.g * light.g + emission.g, base.b * light.b + emission.b, base.a});
}

void WorldPass::FillSky(const PixelRect& area, const platform::RenderSettings& settings) {
  const Rgba8 top = Opaque(settings.skyTopColor());
  const Rgba8 bottom = Opaque(settings.skyBottomColor());
  const auto x0 = static_cast<float>(area.x), x1 = static_cast<float>(area.x + area.width);
  const auto y0 = static_cast<float>(area.y), y1 = static_cast<float>(area.y + area.height);
  _batch.Triangle({x0, y0}, {x1, y0}, {x1, y1}, top, top, bottom);
  _batch.Triangle({x0, y0}, {x1, y1}, {x0, y1}, top, bottom, bottom);
  _batch.Flush();
}

void WorldPass::Draw(platform::Runtime& runtime, int pixelWidth, int pixelHeight, int shownUntil) {
  ++_frame;
  _shownUntil = shownUntil;
  _triangleCount = 0;
  _frameWidth = std::max(1, pixelWidth);
  _frameHeight = std::max(1, pixelHeight);
  static const platform::RenderSettings kDefaults;
  const platform::RenderSettings* found = runtime.Find<platform::RenderSettings>();
  const platform::RenderSettings& settings = found ? *found : kDefaults;
  _labels.clear();

  _suns.clear();
  GatherScene(runtime);
  for (platform::Light* light : _scene.lights) {
    if (light->type() != platform::LightType::Directional) continue;
    const Vector3 d = light->direction();
    if (glm::dot(d, d) < 1e-12f) continue;
    const Color c = light->color();
    const float i = light->intensity();
    _suns.push_back(Sun{glm::normalize(d), Color{c.r * i, c.g * i, c.b * i, 1.0f}});
  }
  if (_suns.empty()) _suns.push_back(DefaultSun());
  _ambient = settings.ambientLight();
  if (!SameLighting(_suns, _ambient, _litSuns, _litAmbient)) {
    ++_lighting;
    _litSuns = _suns;
    _litAmbient = _ambient;
  }

  glViewport(0, 0, _frameWidth, _frameHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const auto cameras = platform::Camera::allCameras(runtime);
  if (cameras.empty()) {
    // Nothing looks at the world: the sky alone, under whatever UI there is.
    FillSky(PixelRect{0, 0, _frameWidth, _frameHeight}, settings);
  } else {
    // A first camera over the whole frame that paints the sky leaves no pixel unwritten: only
    // the depth needs a clear then.
    const platform::Rect first = cameras.front()->rect();
    const bool sky = cameras.front()->clearFlags() == platform::CameraClearFlags::Skybox && first.x <= 0 &&
                     first.y <= 0 && first.x + first.width >= 1 && first.y + first.height >= 1;
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bool fresh = true;
    for (platform::Camera* camera : cameras) {
      DrawCamera(*camera, settings, _frameWidth, _frameHeight, fresh);
      fresh = false;
    }
  }

  std::sort(_labels.begin(), _labels.end(), [](const Label& a, const Label& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.sequence < b.sequence;
  });
  for (const Label& label : _labels) {
    TextDrawer::Style style;
    style.pixelSize = label.pixelSize;
    style.bold = label.bold;
    style.alignment = label.anchor;
    _batch.SetClip(label.clip);
    _text.DrawAt(label.text, style, label.at, label.color);
  }
  _batch.SetClip(std::nullopt);

  for (auto it = _bounds.begin(); it != _bounds.end();) {
    if (_frame - it->second.seen > 1) {
      it = _bounds.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _shaped.begin(); it != _shaped.end();) {
    if (_frame - it->second.seen > 1) {
      it = _shaped.erase(it);
    } else {
      ++it;
    }
  }
}

void WorldPass::DrawCamera(platform::Camera& camera,
                           const platform::RenderSettings& settings, int pixelWidth, int pixelHeight,
                           bool freshFrame) {
  const platform::Rect r = camera.rect();
  const auto w = static_cast<float>(pixelWidth);
  const auto h = static_cast<float>(pixelHeight);
  const float x0 = std::clamp(r.x, 0.0f, 1.0f) * w;
  const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f) * w;
  const float y0 = std::clamp(r.y, 0.0f, 1.0f) * h;
  const float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f) * h;
  if (x1 - x0 < 1 || y1 - y0 < 1) return;

  View view;
  view.view = camera.worldToCameraMatrix();
  view.proj = camera.projectionMatrix();
  view.eye = camera.transform().position();
  view.forward = camera.transform().forward();
  view.near = camera.nearClipPlane();
  view.far = camera.farClipPlane();
  view.orthographic = camera.orthographic();
  view.areaX = x0;
  view.areaY = h - y1;
  view.areaW = x1 - x0;
  view.areaH = y1 - y0;
  view.pixels = PixelRect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(h - y1)),
                          static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
  view.cullingMask = camera.cullingMask();

  // A clear of the whole frame is nearly free on a tiling or binning rasterizer; a scissored one
  // is a fill. The first camera over the whole frame finds the depth cleared already.
  const bool whole = view.pixels == PixelRect{0, 0, pixelWidth, pixelHeight};
  const bool depthClear = !(freshFrame && whole);
  auto scissor = [&] {
    if (whole) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.pixels.x, pixelHeight - (view.pixels.y + view.pixels.height), view.pixels.width,
              view.pixels.height);
  };
  switch (camera.clearFlags()) {
    case platform::CameraClearFlags::Skybox:
      view.sky = true;
      view.skyTop = Opaque(settings.skyTopColor());
      view.skyBottom = Opaque(settings.skyBottomColor());
      if (depthClear) {
        scissor();
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      break;
    case platform::CameraClearFlags::SolidColor: {
      const Rgba8 bg = Opaque(camera.backgroundColor());
      scissor();
      glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 1.0f);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case platform::CameraClearFlags::DepthOnly:
      if (depthClear) {
        scissor();
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      break;
    case platform::CameraClearFlags::Nothing:
      break;
  }

  _opaque.clear();
  _blendVertices.clear();
  _blended.clear();
  _chunks.clear();
  CollectShapes(view);
  CollectSprites(view);
  CollectLines(view);
  CollectLabels(view, settings);
  CollectParticles(view);
  DrawTriangles(view, settings);
}

void WorldPass::DrawTriangles(const View& view, const platform::RenderSettings& settings) {
  std::sort(_blended.begin(), _blended.end(), [](const Blended& a, const Blended& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  // Solids nearest first, so the depth test turns away what lies behind before it is shaded.
  std::stable_sort(_chunks.begin(), _chunks.end(), [](const Chunk& a, const Chunk& b) { return a.depth < b.depth; });
  _upload.clear();
  _placed.clear();
  std::size_t shaped = 0;
  for (const Chunk& chunk : _chunks) {
    _placed.push_back(Placed{static_cast<std::uint32_t>(_upload.size()), chunk.count});
    _upload.insert(_upload.end(), _opaque.begin() + chunk.first, _opaque.begin() + chunk.first + chunk.count);
    shaped = std::max<std::size_t>(shaped, chunk.first + chunk.count);
  }
  _upload.insert(_upload.end(), _opaque.begin() + static_cast<std::ptrdiff_t>(shaped), _opaque.end());
  const std::size_t opaqueCount = _upload.size();
  if (view.sky) {
    const std::uint8_t none = 0;
    auto corner = [&](float x, float y, Rgba8 c) { _upload.push_back(Vertex{x, y, 1.0f, c, none, {0, 0, 0}}); };
    corner(-1, 1, view.skyTop);
    corner(1, 1, view.skyTop);
    corner(1, -1, view.skyBottom);
    corner(-1, 1, view.skyTop);
    corner(1, -1, view.skyBottom);
    corner(-1, -1, view.skyBottom);
  }
  const std::size_t skyCount = _upload.size() - opaqueCount;
  for (const Blended& item : _blended) {
    _upload.insert(_upload.end(), _blendVertices.begin() + item.first, _blendVertices.begin() + item.first + item.count);
  }
  const std::size_t blendCount = _upload.size() - opaqueCount - skyCount;
  const std::size_t total = _upload.size();
  _triangleCount += (opaqueCount + blendCount) / 3;
  if (total == 0) return;

  // The camera's projection, placed on its part of the frame. Perspective views keep no far
  // plane: whole faces beyond it were dropped already, the rest is drawn to its end (the fog
  // hides it long before).
  glm::mat4 proj = view.proj;
  if (!view.orthographic) {
    const float n = view.near;
    const float f = std::max(view.far, n * 2.0f) * 1.0e4f;
    proj[2][2] = -(f + n) / (f - n);
    proj[3][2] = -2.0f * f * n / (f - n);
  }
  const auto fw = static_cast<float>(_frameWidth);
  const auto fh = static_cast<float>(_frameHeight);
  const float bottom = fh - (view.areaY + view.areaH);
  glm::mat4 place(1.0f);
  place[0][0] = view.areaW / fw;
  place[1][1] = view.areaH / fh;
  place[3][0] = (2.0f * view.areaX + view.areaW) / fw - 1.0f;
  place[3][1] = (2.0f * bottom + view.areaH) / fh - 1.0f;
  const glm::mat4 clip = place * proj;
  // Rows the UI covers with solid colour need none of the world either.
  const int shownBottom = std::clamp(_shownUntil, view.pixels.y, view.pixels.y + view.pixels.height);
  // Rows under solid UI are never drawn: only those above count as the camera's area.
  View shown = view;
  shown.pixels.height = shownBottom - view.pixels.y;
  const int skyUntil = std::min(FindCoveredRows(shown, clip, view.sky), shownBottom);
  for (Placed& placed : _placed) placed.until = std::min(placed.until, shownBottom);

  const int mode = FogMode(settings);
  const Program& program = _programs[mode];
  program.program.Use();
  glUniformMatrix4fv(program.projection, 1, GL_FALSE, &clip[0][0]);
  const Color fog = settings.fogColor();
  glUniform3f(program.fogColor, std::clamp(fog.r, 0.0f, 1.0f), std::clamp(fog.g, 0.0f, 1.0f),
              std::clamp(fog.b, 0.0f, 1.0f));
  // The per-vertex term of each mode (see the shaders).
  float base = 0, slope = 0, clear = 0;
  const float density = settings.fogDensity();
  if (mode == 1) {
    const float start = settings.fogStartDistance(), end = settings.fogEndDistance();
    // No span: all fog from `end` on (a steep step).
    const float span = end > start ? end - start : 1e-6f;
    base = end / span;
    slope = -1.0f / span;
    clear = 1.0f;
  } else if (mode == 2) {
    slope = density * Log2E;
  } else if (mode == 3) {
    slope = density * std::sqrt(Log2E);
  }
  glUniform2f(program.fogLine, base, slope);
  glUniform1f(program.fogClear, clear);

  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const std::size_t bytes = total * sizeof(Vertex);
  // Fresh storage for every upload: rewriting a buffer that queued draws still read would make
  // the driver finish them first (a binning rasterizer then stores and reloads the whole frame).
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), _upload.data(), GL_STREAM_DRAW);

  // The camera's part of the frame down to (not including) a row, y down.
  const int areaBottom = shownBottom;
  auto scissorDownTo = [&](int row) {
    glScissor(view.pixels.x, _frameHeight - row, view.pixels.width, std::max(0, row - view.pixels.y));
  };
  glEnable(GL_SCISSOR_TEST);
  scissorDownTo(areaBottom);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  if (opaqueCount > 0) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Runs of solids that reach equally far down; a farther solid stops where nearer ones
    // have covered every row below (it would only fail the depth test there).
    std::size_t from = 0;
    int until = areaBottom;
    auto drawRun = [&](std::size_t end, int nextUntil) {
      if (end > from && until > view.pixels.y) {
        scissorDownTo(until);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(end - from));
      }
      from = end;
      until = nextUntil;
    };
    for (const Placed& placed : _placed) {
      if (placed.until != until) drawRun(placed.first, placed.until);
    }
    // Solids that are not a shape's (sprites, lines) come last, over the whole area.
    const std::size_t shapesEnd = _placed.empty() ? 0 : _placed.back().first + _placed.back().count;
    if (until != areaBottom) drawRun(shapesEnd, areaBottom);
    drawRun(opaqueCount, areaBottom);
  }
  scissorDownTo(areaBottom);
  if (skyCount > 0 && skyUntil > view.pixels.y) {
    // At the far end of the depth range: only where no solid stands, so not over the rows the
    // solids cover wholly. Placed on the camera's part of the frame, no projection.
    // The sky is never fogged: the plain program, so the pixels it fills take no fog arithmetic.
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    scissorDownTo(skyUntil);
    const Program& plain = _programs[0];
    plain.program.Use();
    glUniformMatrix4fv(plain.projection, 1, GL_FALSE, &place[0][0]);
    glUniform1f(plain.fogClear, 1.0f);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(opaqueCount), static_cast<GLsizei>(skyCount));
    program.program.Use();
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, &clip[0][0]);
    glDepthFunc(GL_LESS);
    scissorDownTo(areaBottom);
  }
  if (blendCount > 0) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(opaqueCount + skyCount), static_cast<GLsizei>(blendCount));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

namespace {

// A value known at a triangle's corners on the screen, as a plane over the screen: across a
// face the reciprocal of the view depth is one (the depth itself when orthographic).
struct ScreenPlane {
  double a = 0, b = 0, c = 0;
  bool valid = false;
  ScreenPlane(const Pixel (&p)[3], const float (&value)[3]) {
    const double x1 = p[1].x - p[0].x, y1 = p[1].y - p[0].y, x2 = p[2].x - p[0].x, y2 = p[2].y - p[0].y;
    const double det = x1 * y2 - x2 * y1;
    if (std::abs(det) < 1e-9) return;
    const double v1 = value[1] - value[0], v2 = value[2] - value[0];
    a = (v1 * y2 - v2 * y1) / det;
    b = (x1 * v2 - x2 * v1) / det;
    c = value[0] - a * p[0].x - b * p[0].y;
    valid = true;
  }
  double At(double x, double y) const { return a * x + b * y + c; }
};

double TwiceArea(const std::vector<Vector2>& poly) {
  double twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vector2& p = poly[i];
    const Vector2& q = poly[(i + 1) % poly.size()];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return twice;
}

// Whether a pixel's centre lies inside a convex polygon: only those are drawn. A large one
// surely holds one; a small one (what rounding leaves along shared edges) is looked at.
bool HoldsPixelCentre(const std::vector<Vector2>& poly) {
  if (poly.size() < 3) return false;
  const double twice = TwiceArea(poly);
  if (std::abs(twice) < 1e-9) return false;
  Vector2 lo = poly[0], hi = poly[0];
  for (const Vector2& p : poly) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const int x0 = static_cast<int>(std::ceil(lo.x - 0.5f)), x1 = static_cast<int>(std::floor(hi.x - 0.5f));
  const int y0 = static_cast<int>(std::ceil(lo.y - 0.5f)), y1 = static_cast<int>(std::floor(hi.y - 0.5f));
  if (x1 < x0 || y1 < y0) return false;
  if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > 64) return true;
  const double turn = twice > 0 ? 1.0 : -1.0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      bool inside = true;
      for (std::size_t i = 0; i < poly.size() && inside; ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % poly.size()];
        inside = turn * ((static_cast<double>(b.x) - a.x) * (cy - a.y) - (static_cast<double>(b.y) - a.y) * (cx - a.x)) > 0;
      }
      if (inside) return true;
    }
  }
  return false;
}

// Keeps the part of a convex polygon where a x + b y + c >= 0.
void KeepWhere(std::vector<Vector2>& poly, std::vector<Vector2>& scratch, double a, double b, double c) {
  scratch.clear();
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vector2& p = poly[i];
    const Vector2& q = poly[(i + 1) % poly.size()];
    const double fp = a * p.x + b * p.y + c, fq = a * q.x + b * q.y + c;
    if (fp >= 0) scratch.push_back(p);
    if ((fp >= 0) != (fq >= 0)) scratch.push_back(p + (q - p) * static_cast<float>(fp / (fp - fq)));
  }
  std::swap(poly, scratch);
}

}  // namespace

bool WorldPass::BehindCoverers(const View& view, std::size_t shape, std::size_t coverers, int row) {
  // Every pixel at or below `row` is covered by the nearest `coverers` solids' faces. A face of
  // the shape is hidden there if, wherever one of their faces is not nearer than it, another of
  // their faces is. The depth difference of two faces is one plane over the screen, so the part
  // of a face nearer (or not) than another is a convex piece.
  const auto rectLeft = static_cast<double>(view.pixels.x);
  const auto rectRight = static_cast<double>(view.pixels.x + view.pixels.width);
  const auto rectBottom = static_cast<double>(view.pixels.y + view.pixels.height);
  constexpr double Margin = 1.0001;
  constexpr std::size_t MostPieces = 64;
  auto faceAt = [&](std::uint32_t v, Pixel (&p)[3], float (&value)[3]) {
    for (int k = 0; k < 3; ++k) {
      p[k] = _screen[v + k];
      const float d = -_upload[v + k].z;
      value[k] = view.orthographic ? d : 1.0f / d;
    }
  };
  auto triangle = [](const Pixel (&p)[3], Polygon& out) {
    out.assign({Vector2(p[0].x, p[0].y), Vector2(p[1].x, p[1].y), Vector2(p[2].x, p[2].y)});
  };
  auto keepInside = [&](Polygon& poly, const Pixel (&p)[3]) {
    const double turn = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x) > 0 ? 1.0 : -1.0;
    for (int e = 0; e < 3 && poly.size() >= 3; ++e) {
      const Pixel a = p[e], b = p[(e + 1) % 3];
      const double ea = -turn * (static_cast<double>(b.y) - a.y), eb = turn * (static_cast<double>(b.x) - a.x);
      KeepWhere(poly, _polyScratch, ea, eb, -(ea * a.x + eb * a.y));
    }
  };
  // Where the coverer face is nearer than the shape's face (sign +1), or not (sign -1).
  auto keepNearer = [&](Polygon& poly, const ScreenPlane& nearer, const ScreenPlane& farther, double sign) {
    if (view.orthographic) {
      KeepWhere(poly, _polyScratch, sign * (farther.a - Margin * nearer.a), sign * (farther.b - Margin * nearer.b),
                sign * (farther.c - Margin * nearer.c));
    } else {
      KeepWhere(poly, _polyScratch, sign * (nearer.a - Margin * farther.a), sign * (nearer.b - Margin * farther.b),
                sign * (nearer.c - Margin * farther.c));
    }
  };
  const Placed& candidate = _placed[shape];
  for (std::uint32_t f = candidate.first; f + 3 <= candidate.first + candidate.count; f += 3) {
    Pixel fp[3];
    float fv[3];
    faceAt(f, fp, fv);
    const ScreenPlane farther(fp, fv);
    if (!farther.valid) continue;  // edge-on: covers no pixel
    Polygon face;
    triangle(fp, face);
    // Only pixel centres count: half a pixel in from the rows' and the area's edges.
    KeepWhere(face, _polyScratch, 1, 0, -(rectLeft + 0.5));
    KeepWhere(face, _polyScratch, -1, 0, rectRight - 0.5);
    KeepWhere(face, _polyScratch, 0, 1, -(row + 0.5));
    KeepWhere(face, _polyScratch, 0, -1, rectBottom - 0.5);
    if (!HoldsPixelCentre(face)) continue;
    Vector2 lo = face[0], hi = face[0];
    for (const Vector2& p : face) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // The coverer faces over this face, with their planes.
    _over.clear();
    for (std::size_t c = 0; c < coverers; ++c) {
      const Placed& cover = _placed[_coverers[c]];
      for (std::uint32_t g = cover.first; g + 3 <= cover.first + cover.count; g += 3) {
        Pixel gp[3];
        float gv[3];
        faceAt(g, gp, gv);
        if (std::max({gp[0].x, gp[1].x, gp[2].x}) < lo.x || std::min({gp[0].x, gp[1].x, gp[2].x}) > hi.x ||
            std::max({gp[0].y, gp[1].y, gp[2].y}) < lo.y || std::min({gp[0].y, gp[1].y, gp[2].y}) > hi.y) {
          continue;
        }
        const ScreenPlane plane(gp, gv);
        if (plane.valid) _over.push_back(g);
      }
    }
    for (const std::uint32_t g : _over) {
      Pixel gp[3];
      float gv[3];
      faceAt(g, gp, gv);
      const ScreenPlane nearer(gp, gv);
      // Where this coverer face is over the shape's face but not nearer...
      Polygon exposed = face;
      keepInside(exposed, gp);
      if (exposed.size() < 3) continue;
      keepNearer(exposed, nearer, farther, -1.0);
      if (!HoldsPixelCentre(exposed)) continue;
      // ...some other coverer face must be nearer.
      _pieces.assign(1, exposed);
      for (std::size_t o = 0; o < _over.size() && !_pieces.empty(); ++o) {
        Pixel op[3];
        float ov[3];
        faceAt(_over[o], op, ov);
        const ScreenPlane other(op, ov);
        triangle(op, _taken);
        keepNearer(_taken, other, farther, 1.0);
        const double takenArea = TwiceArea(_taken);
        if (_taken.size() < 3 || std::abs(takenArea) < 1e-9) continue;
        const double turn = takenArea > 0 ? 1.0 : -1.0;
        _kept.clear();
        for (Polygon& piece : _pieces) {
          // What of the piece lies outside each edge of the nearer part stays; the rest goes.
          for (std::size_t e = 0; e < _taken.size() && piece.size() >= 3; ++e) {
            const Vector2 a = _taken[e], b = _taken[(e + 1) % _taken.size()];
            const double ea = -turn * (static_cast<double>(b.y) - a.y), eb = turn * (static_cast<double>(b.x) - a.x);
            const double ec = -(ea * a.x + eb * a.y);
            _outside = piece;
            KeepWhere(_outside, _polyScratch, -ea, -eb, -ec);
            if (HoldsPixelCentre(_outside)) _kept.push_back(_outside);
            KeepWhere(piece, _polyScratch, ea, eb, ec);
          }
        }
        if (_kept.size() > MostPieces) return false;
        std::swap(_pieces, _kept);
      }
      if (!_pieces.empty()) return false;
    }
  }
  return true;
}

int WorldPass::FindCoveredRows(const View& view, const glm::mat4& clip, bool sky) {
  const int areaBottom = view.pixels.y + view.pixels.height;
  for (Placed& placed : _placed) placed.until = areaBottom;
  if (_placed.empty() || (!sky && _placed.size() < 2)) return areaBottom;
  const std::uint32_t solids = _placed.back().first + _placed.back().count;
  // The same solids in the same places under the same projection cover the same rows: a still
  // camera over a still scene finds them once.
  CoverInput input{clip, view.pixels, _frameWidth, _frameHeight, sky, {}, {}};
  input.ranges.reserve(_placed.size());
  for (const Placed& placed : _placed) input.ranges.emplace_back(placed.first, placed.count);
  input.points.reserve(solids);
  for (std::uint32_t v = 0; v < solids; ++v) input.points.emplace_back(_upload[v].x, _upload[v].y, _upload[v].z);
  if (_coverInput == input) {
    for (std::size_t i = 0; i < _placed.size(); ++i) _placed[i].until = _coverUntil[i];
    return _coverSky;
  }
  const int found = FindCoveredRowsAnew(view, clip, sky);
  _coverInput = std::move(input);
  _coverUntil.resize(_placed.size());
  for (std::size_t i = 0; i < _placed.size(); ++i) _coverUntil[i] = _placed[i].until;
  _coverSky = found;
  return found;
}

int WorldPass::FindCoveredRowsAnew(const View& view, const glm::mat4& clip, bool sky) {
  const int areaBottom = view.pixels.y + view.pixels.height;
  const auto fw = static_cast<float>(_frameWidth);
  const auto fh = static_cast<float>(_frameHeight);
  const float left = static_cast<float>(view.pixels.x) + 0.5f;
  const float right = static_cast<float>(view.pixels.x + view.pixels.width) - 0.5f;
  const float lowest = static_cast<float>(areaBottom) - 0.5f;
  const std::uint32_t solids = _placed.back().first + _placed.back().count;
  _screen.resize(solids);
  _coverers.clear();
  for (std::size_t i = 0; i < _placed.size(); ++i) {
    Extent e{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), true};
    for (std::uint32_t v = _placed[i].first; v < _placed[i].first + _placed[i].count; ++v) {
      const Vertex& p = _upload[v];
      const Vector4 c = clip * Vector4(p.x, p.y, p.z, 1.0f);
      if (!(c.w > 1e-6f) || !(-p.z > 0)) {
        e.inFront = false;
        continue;
      }
      const Pixel at{(c.x / c.w * 0.5f + 0.5f) * fw, (0.5f - c.y / c.w * 0.5f) * fh};
      _screen[v] = at;
      e.nearest = std::min(e.nearest, -p.z);
      e.x0 = std::min(e.x0, at.x);
      e.x1 = std::max(e.x1, at.x);
      e.y1 = std::max(e.y1, at.y);
    }
    _placed[i].extent = e;
    // Only a solid across the whole width down to the bottom can cover rows there.
    if (e.inFront && e.x0 <= left && e.x1 >= right && e.y1 >= lowest) _coverers.push_back(i);
  }
  if (_coverers.empty()) return areaBottom;
  std::sort(_coverers.begin(), _coverers.end(),
            [&](std::size_t a, std::size_t b) { return _placed[a].extent.nearest < _placed[b].extent.nearest; });

  // The view depth over the part of a shape's faces inside the camera's area at or below a
  // row: its least and greatest. Across a face 1 / depth is straight in screen space under
  // perspective (depth itself when orthographic), so the extremes are at the corners of the
  // face cut down to that rectangle.
  const float areaLeft = static_cast<float>(view.pixels.x);
  const float areaRight = static_cast<float>(view.pixels.x + view.pixels.width);
  std::vector<Vector3> poly, cut;
  auto depthsBelow = [&](const Placed& placed, float row, float& least, float& most) {
    least = std::numeric_limits<float>::max();
    most = std::numeric_limits<float>::lowest();
    for (std::uint32_t v = placed.first; v + 3 <= placed.first + placed.count; v += 3) {
      poly.clear();
      for (std::uint32_t i = v; i < v + 3; ++i) {
        const float d = -_upload[i].z;
        poly.emplace_back(_screen[i].x, _screen[i].y, view.orthographic ? d : 1.0f / d);
      }
      const float bounds[4] = {areaLeft, areaRight, row, static_cast<float>(areaBottom)};
      for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        const int axis = edge < 2 ? 0 : 1;
        const float limit = bounds[edge];
        const bool keepAbove = edge % 2 == 0;
        auto inside = [&](const Vector3& p) { return keepAbove ? p[axis] >= limit : p[axis] <= limit; };
        cut.clear();
        for (std::size_t j = 0; j < poly.size(); ++j) {
          const Vector3& p = poly[j];
          const Vector3& q = poly[(j + 1) % poly.size()];
          if (inside(p)) cut.push_back(p);
          if (inside(p) != inside(q)) cut.push_back(p + (q - p) * ((limit - p[axis]) / (q[axis] - p[axis])));
        }
        std::swap(poly, cut);
      }
      for (const Vector3& p : poly) {
        const float d = view.orthographic ? p.z : 1.0f / p.z;
        least = std::min(least, d);
        most = std::max(most, d);
      }
    }
  };
  // Rows covered by the nearest k coverers; the same faces on the screen give the same rows, so
  // a camera standing still finds them once.
  if (_coverFound.size() != _coverers.size() + 1) _coverFound.assign(_coverers.size() + 1, CoverFound{});
  auto coveredBy = [&](std::size_t k) {
    CoverFound& found = _coverFound[k];
    _cover.clear();
    for (std::size_t c = 0; c < k; ++c) {
      const Placed& placed = _placed[_coverers[c]];
      for (std::uint32_t v = placed.first; v + 3 <= placed.first + placed.count; v += 3) {
        _cover.push_back(ScreenTriangle{_screen[v], _screen[v + 1], _screen[v + 2]});
      }
    }
    const bool same = found.faces.size() == _cover.size() &&
                      std::equal(_cover.begin(), _cover.end(), found.faces.begin(), [](const auto& x, const auto& y) {
                        return x.a.x == y.a.x && x.a.y == y.a.y && x.b.x == y.b.x && x.b.y == y.b.y &&
                               x.c.x == y.c.x && x.c.y == y.c.y;
                      });
    if (!same || found.area != view.pixels) {
      found.faces = _cover;
      found.area = view.pixels;
      found.row = CoveredFromRow(_cover, view.pixels);
    }
    return found.row;
  };
  std::vector<int> rows(_coverers.size() + 1, -1);
  std::vector<float> coverDepth(_coverers.size() + 1, 0);
  auto band = [&](std::size_t k) {
    if (rows[k] < 0) {
      rows[k] = k == 0 ? areaBottom : coveredBy(k);
      float most = 0;
      for (std::size_t c = 0; c < k; ++c) {
        float lo = 0, hi = 0;
        depthsBelow(_placed[_coverers[c]], static_cast<float>(rows[k]), lo, hi);
        most = std::max(most, hi);
      }
      coverDepth[k] = most;
    }
    return rows[k];
  };
  for (std::size_t i = 0; i < _placed.size(); ++i) {
    const Extent& e = _placed[i].extent;
    if (!e.inFront) continue;
    // Coverers that come before this solid by their nearest point, itself not among them.
    std::size_t k = 0;
    while (k < _coverers.size() && _coverers[k] != i && _placed[_coverers[k]].extent.nearest <= e.nearest) ++k;
    // The most of them whose faces in their covered rows all lie nearer than this solid's
    // faces there: it fails the depth test on every pixel of those rows.
    // More coverers need not cover more rows (faces that merely meet do not join): the
    // highest row any of them lets it stop at.
    for (; k > 0; --k) {
      const int row = band(k);
      if (static_cast<float>(row) >= e.y1 || row >= _placed[i].until) continue;
      float least = 0, most = 0;
      depthsBelow(_placed[i], static_cast<float>(row), least, most);
      if (coverDepth[k] * 1.0001f < least || BehindCoverers(view, i, k, row)) _placed[i].until = row;
    }
  }
  return sky ? band(_coverers.size()) : areaBottom;
}

namespace {

// A hair inside the view's sides and near plane, so that no corner cut there lands just outside
// them again through rounding; it is far less than a pixel (the nearest pixel centre is half a
// pixel in), so no pixel changes.
constexpr float SideInset = 1.0f - 1e-4f;
constexpr float NearInset = 1.0f + 1e-4f;

bool Before(const Vector3& a, const Vector3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

std::uint8_t Between(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

}  // namespace

const std::vector<WorldPass::ViewCorner>& WorldPass::CutToView(const View& view, const std::vector<Vector3>& points,
                                                                  const std::vector<Rgba8>& colors) {
  // The driver clips a face that crosses the view's sides or near plane on the thread that feeds
  // the rasterizer, corner by corner, every frame; cut here (and kept with a still shape's faces),
  // the driver gets faces that need none. Along the view the cut corners lie on the face's own
  // edges, the colours between are those the face would have shown there.
  const float farCut = view.orthographic ? view.far : std::max(view.far, view.near * 2.0f) * 1.0e4f;
  auto side = [&](const Vector3& p, int plane) {
    const Vector4 c = view.proj * Vector4(p, 1.0f);
    const float d = -p.z;
    switch (plane) {
      case 0:
        return c.w * SideInset + c.x;
      case 1:
        return c.w * SideInset - c.x;
      case 2:
        return c.w * SideInset + c.y;
      case 3:
        return c.w * SideInset - c.y;
      case 4:
        return d - view.near * NearInset;
      default:
        return farCut - d;
    }
  };
  _cut.clear();
  bool inside = true;
  for (std::size_t i = 0; i < points.size(); ++i) {
    _cut.push_back(ViewCorner{points[i], colors[i]});
    for (int plane = 0; plane < 6 && inside; ++plane) inside = side(points[i], plane) >= 0;
  }
  if (inside) return _cut;
  for (int plane = 0; plane < 6 && !_cut.empty(); ++plane) {
    _cutNext.clear();
    for (std::size_t i = 0; i < _cut.size(); ++i) {
      const ViewCorner& a = _cut[i];
      const ViewCorner& b = _cut[(i + 1) % _cut.size()];
      const float fa = side(a.point, plane), fb = side(b.point, plane);
      if (fa >= 0) _cutNext.push_back(a);
      if ((fa >= 0) != (fb >= 0)) {
        // From the edge's lesser end, so the two faces along an edge cut it at the same point.
        const bool swap = Before(b.point, a.point);
        const ViewCorner& from = swap ? b : a;
        const ViewCorner& to = swap ? a : b;
        const float ff = swap ? fb : fa, ft = swap ? fa : fb;
        const float t = ff / (ff - ft);
        _cutNext.push_back(ViewCorner{from.point + (to.point - from.point) * t,
                                      Rgba8{Between(from.color.r, to.color.r, t), Between(from.color.g, to.color.g, t),
                                            Between(from.color.b, to.color.b, t), Between(from.color.a, to.color.a, t)}});
      }
    }
    std::swap(_cut, _cutNext);
  }
  if (_cut.size() < 3) _cut.clear();
  return _cut;
}

void WorldPass::AddPolygon(const View& view, const std::vector<Vector3>& points, const std::vector<Rgba8>& colors,
                           int order, bool fogged) {
  const std::size_t n = points.size();
  if (n < 3) return;
  bool allNear = true, allFar = true, opaque = true;
  // Wholly beyond one side of the view: not a pixel of it shows, so the driver never sees it
  // (a long ground piece is mostly off to the sides).
  bool left = true, right = true, below = true, above = true;
  float depth = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float d = -points[i].z;
    allNear = allNear && d < view.near;
    allFar = allFar && d > view.far;
    opaque = opaque && colors[i].a == 255;
    depth += d;
    const Vector4 c = view.proj * Vector4(points[i], 1.0f);
    left = left && c.x < -c.w;
    right = right && c.x > c.w;
    below = below && c.y < -c.w;
    above = above && c.y > c.w;
  }
  if (allNear || allFar || left || right || below || above) return;
  std::vector<Vertex>& out = opaque ? _opaque : _blendVertices;
  const auto first = static_cast<std::uint32_t>(out.size());
  const std::uint8_t fog = fogged ? 255 : 0;
  const std::vector<ViewCorner>& kept = CutToView(view, points, colors);
  for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
    for (const std::size_t k : {std::size_t{0}, i, i + 1}) {
      const ViewCorner& c = kept[k];
      out.push_back(Vertex{c.point.x, c.point.y, c.point.z, c.color, fog, {0, 0, 0}});
    }
  }
  if (opaque) return;
  _blended.push_back(Blended{depth / static_cast<float>(n), order, static_cast<std::uint32_t>(_blended.size()), first,
                             static_cast<std::uint32_t>(out.size()) - first});
}

const WorldPass::Bounds& WorldPass::BoundsOf(const platform::ShapeRenderer& shape) {
  Bounds& b = _bounds[&shape];
  b.seen = _frame;
  const std::uint64_t instance = shape.gameObject().instanceId();
  if (b.instance != instance || b.version != shape.shapeVersion()) {
    const platform::Mesh& mesh = shape.mesh();
    b.instance = instance;
    b.version = shape.shapeVersion();
    Vector3 lo(0), hi(0);
    if (!mesh.vertices.empty()) {
      lo = hi = mesh.vertices.front();
      for (const Vector3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
    }
    b.centre = (lo + hi) * 0.5f;
    b.radius = glm::length(hi - lo) * 0.5f;
  }
  return b;
}

void WorldPass::GatherScene(platform::Runtime& runtime) {
  // One walk over the scene, kept while nothing comes, goes, moves in the tree or is switched
  // on or off: every camera reads the same lists, in the scene's order.
  const SceneKey key{RuntimeStamp(runtime), runtime.hierarchyGeneration(), runtime.activityGeneration()};
  if (_sceneKey && *_sceneKey == key) return;
  _sceneKey = key;
  _scene.shapes.clear();
  _scene.sprites.clear();
  _scene.lines.clear();
  _scene.labels.clear();
  _scene.particles.clear();
  _scene.lights.clear();
  // Most components draw nothing (the UI's among them): their kind is looked at before the
  // walk up their parents for whether they are active.
  for (platform::Component* component : runtime.FindObjectsOfType<platform::Component>(true)) {
    const Kind kind = KindOf(*component);
    if (kind == Kind::Other || !component->gameObject().activeInHierarchy()) continue;
    switch (kind) {
      case Kind::Shape:
        _scene.shapes.push_back(static_cast<platform::ShapeRenderer*>(component));
        break;
      case Kind::Sprite:
        _scene.sprites.push_back(static_cast<platform::SpriteRenderer*>(component));
        break;
      case Kind::Line:
        _scene.lines.push_back(static_cast<platform::LineRenderer*>(component));
        break;
      case Kind::Label:
        _scene.labels.push_back(static_cast<platform::TextMesh*>(component));
        break;
      case Kind::Particles:
        _scene.particles.push_back(static_cast<platform::ParticleSystem*>(component));
        break;
      case Kind::Light: {
        auto* light = static_cast<platform::Light*>(component);
        if (light->isActiveAndEnabled()) _scene.lights.push_back(light);
        break;
      }
      case Kind::Other:
        break;
    }
  }
}

// A component's kind follows from its type alone, so each type is cast once; a cast per
// component per frame was most of the walk.
WorldPass::Kind WorldPass::KindOf(platform::Component& component) {
  const std::type_info* type = &typeid(component);
  if (auto it = _kinds.find(type); it != _kinds.end()) return it->second;
  Kind kind = Kind::Other;
  if (dynamic_cast<platform::ShapeRenderer*>(&component)) {
    kind = Kind::Shape;
  } else if (dynamic_cast<platform::SpriteRenderer*>(&component)) {
    kind = Kind::Sprite;
  } else if (dynamic_cast<platform::LineRenderer*>(&component)) {
    kind = Kind::Line;
  } else if (dynamic_cast<platform::TextMesh*>(&component)) {
    kind = Kind::Label;
  } else if (dynamic_cast<platform::ParticleSystem*>(&component)) {
    kind = Kind::Particles;
  } else if (dynamic_cast<platform::Light*>(&component)) {
    kind = Kind::Light;
  }
  _kinds.emplace(type, kind);
  return kind;
}

void WorldPass::CollectShapes(const View& view) {
  for (platform::ShapeRenderer* shape : _scene.shapes) {
    if (!shape->visible() || !view.Sees(shape->gameObject().layer())) continue;
    const platform::Mesh& mesh = shape->mesh();
    if (mesh.indices.size() < 3) continue;
    const platform::Transform& t = shape->transform();
    const Vector3 scale = t.lossyScale();
    const float maxScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (maxScale <= 0) continue;
    const glm::mat4 model = t.localToWorldMatrix();
    const Bounds& bounds = BoundsOf(*shape);
    if (!view.MaySee(Transform(view.view, Transform(model, bounds.centre)), bounds.radius * maxScale)) continue;

    const Surface surface = SurfaceOf(*shape);
    const auto chunkStart = static_cast<std::uint32_t>(_opaque.size());
    const int order = shape->sortingOrder();
    // A shape that did not move under a camera that did not move, lit alike, gives the same
    // faces: they are kept from the last frame.
    Shaped& kept = _shaped[shape];
    kept.seen = _frame;
    const std::uint64_t instance = shape->gameObject().instanceId();
    const bool same = kept.instance == instance && kept.version == shape->shapeVersion() && kept.model == model &&
                      kept.view == view.view && kept.proj == view.proj && kept.near == view.near &&
                      kept.far == view.far && kept.orthographic == view.orthographic && kept.eye == view.eye &&
                      kept.forward == view.forward && kept.lighting == _lighting && kept.order == order &&
                      kept.surface == surface;
    if (same) {
      _opaque.insert(_opaque.end(), kept.opaque.begin(), kept.opaque.end());
      std::uint32_t from = 0;
      for (const KeptBlend& b : kept.blended) {
        const auto first = static_cast<std::uint32_t>(_blendVertices.size());
        _blendVertices.insert(_blendVertices.end(), kept.blendVertices.begin() + from,
                              kept.blendVertices.begin() + from + b.count);
        _blended.push_back(Blended{b.depth, order, static_cast<std::uint32_t>(_blended.size()), first, b.count});
        from += b.count;
      }
    } else {
      const std::size_t blendedStart = _blended.size();
      CollectFaces(view, *shape, model, surface, order);
      kept.instance = instance;
      kept.version = shape->shapeVersion();
      kept.model = model;
      kept.view = view.view;
      kept.proj = view.proj;
      kept.near = view.near;
      kept.far = view.far;
      kept.orthographic = view.orthographic;
      kept.eye = view.eye;
      kept.forward = view.forward;
      kept.lighting = _lighting;
      kept.order = order;
      kept.surface = surface;
      kept.opaque.assign(_opaque.begin() + chunkStart, _opaque.end());
      kept.blended.clear();
      kept.blendVertices.clear();
      for (std::size_t b = blendedStart; b < _blended.size(); ++b) {
        const Blended& item = _blended[b];
        kept.blended.push_back(KeptBlend{item.depth, item.count});
        kept.blendVertices.insert(kept.blendVertices.end(), _blendVertices.begin() + item.first,
                                  _blendVertices.begin() + item.first + item.count);
      }
    }
    const auto chunkEnd = static_cast<std::uint32_t>(_opaque.size());
    if (chunkEnd > chunkStart) {
      const float depth = -Transform(view.view, Transform(model, bounds.centre)).z;
      _chunks.push_back(Chunk{depth, chunkStart, chunkEnd - chunkStart});
    }
  }
}

void WorldPass::CollectFaces(const View& view, const platform::ShapeRenderer& shape, const glm::mat4& model,
                             const Surface& surface, int order) {
  std::vector<Vector3>& points = _points;
  std::vector<Rgba8>& colors = _colors;
  points.resize(3);
  colors.resize(3);
  const platform::Mesh& mesh = shape.mesh();
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  {
    const std::size_t count = mesh.vertices.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const auto ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
      if (ia >= count || ib >= count || ic >= count) continue;
      const Vector3 a = Transform(model, mesh.vertices[ia]);
      const Vector3 b = Transform(model, mesh.vertices[ib]);
      const Vector3 c = Transform(model, mesh.vertices[ic]);
      Vector3 normal = glm::cross(b - a, c - a);
      if (mirrored) normal = -normal;
      const float len = glm::length(normal);
      if (!(len > 1e-12f)) continue;
      normal /= len;
      // Back faces: the outward side looks away from the eye.
      if (view.orthographic) {
        if (glm::dot(normal, view.forward) >= 0) continue;
      } else if (glm::dot(normal, view.eye - a) <= 0) {
        continue;
      }
      const Color color = surface.unlit ? surface.base : Shade(surface.base, surface.emission, normal, _ambient, _suns);
      if (!(color.a > 0)) continue;
      points[0] = Transform(view.view, a);
      points[1] = Transform(view.view, b);
      points[2] = Transform(view.view, c);
      colors[0] = colors[1] = colors[2] = Rgba8::From(color);
      AddPolygon(view, points, colors, order, surface.fogged);
    }
  }
}

void WorldPass::CollectSprites(const View& view) {
  for (platform::SpriteRenderer* sprite : _scene.sprites) {
    if (!sprite->visible() || !view.Sees(sprite->gameObject().layer())) continue;
    const auto corners = sprite->LocalCorners();
    const platform::Transform& t = sprite->transform();
    Vector3 w[4];
    for (int i = 0; i < 4; ++i) w[i] = t.TransformPoint(corners[i]);
    const Surface surface = SurfaceOf(*sprite);
    const Color color = Multiply(sprite->color(), sprite->material() ? surface.base : Color::White());
    const Vector3 centre = (w[0] + w[1] + w[2] + w[3]) * 0.25f;
    const Rgba8 rgba = Rgba8::From(color);
    if (rgba.a == 0) continue;

    const auto kind = SpriteShape::ClassifyName(sprite->sprite().name);
    auto place = [&](Vector2 uv) {
      // Corners: bottom-left, top-left, top-right, bottom-right.
      const Vector3 p = w[0] + (w[3] - w[0]) * uv.x + (w[1] - w[0]) * uv.y;
      return Transform(view.view, p);
    };
    const float sizePx = glm::length(w[3] - w[0]) * view.PixelsPerUnit(-Transform(view.view, centre).z);
    const auto outline = SpriteShape::Outline(kind, sizePx, sizePx, sizePx * 0.25f);
    if (kind == SpriteShape::Kind::Star) {
      for (std::size_t i = 0; i < outline.size(); ++i) {
        AddPolygon(view, {place({0.5f, 0.5f}), place(outline[i]), place(outline[(i + 1) % outline.size()])},
                   {rgba, rgba, rgba}, sprite->sortingOrder(), surface.fogged);
      }
      continue;
    }
    std::vector<Vector3> points;
    points.reserve(outline.size());
    for (const Vector2& uv : outline) points.push_back(place(uv));
    AddPolygon(view, points, std::vector<Rgba8>(points.size(), rgba), sprite->sortingOrder(), surface.fogged);
  }
}

void WorldPass::CollectLines(const View& view) {
  for (platform::LineRenderer* line : _scene.lines) {
    if (!line->visible() || !view.Sees(line->gameObject().layer())) continue;
    std::vector<Vector3> pts = line->positions();
    if (pts.size() < 2) continue;
    if (!line->useWorldSpace()) {
      for (Vector3& p : pts) p = line->transform().TransformPoint(p);
    }
    if (line->loop()) pts.push_back(pts.front());
    const Surface surface = SurfaceOf(*line);
    const Color tint = line->material() ? surface.base : Color::White();
    const std::size_t segments = pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const float t0 = static_cast<float>(i) / static_cast<float>(segments);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
      const Vector3 a = Transform(view.view, pts[i]);
      const Vector3 b = Transform(view.view, pts[i + 1]);
      Vector3 side = glm::cross(b - a, (a + b) * 0.5f);
      const float len = glm::length(side);
      if (!(len > 1e-9f)) continue;
      side /= len;
      const float w0 = (line->startWidth() + (line->endWidth() - line->startWidth()) * t0) * 0.5f;
      const float w1 = (line->startWidth() + (line->endWidth() - line->startWidth()) * t1) * 0.5f;
      auto colorAt = [&](float t) {
        return Rgba8::From(Multiply(platform::Lerp(line->startColor(), line->endColor(), t), tint));
      };
      const Rgba8 c0 = colorAt(t0), c1 = colorAt(t1);
      AddPolygon(view, {a - side * w0, b - side * w1, b + side * w1, a + side * w0}, {c0, c1, c1, c0},
                 line->sortingOrder(), surface.fogged);
    }
  }
}

void WorldPass::CollectLabels(const View& view, const platform::RenderSettings& settings) {
  for (platform::TextMesh* mesh : _scene.labels) {
    if (!mesh->visible() || mesh->text().empty() || !view.Sees(mesh->gameObject().layer())) continue;
    const Vector3 world = mesh->transform().position();
    const Vector3 v = Transform(view.view, world);
    const float depth = -v.z;
    if (depth < view.near || depth > view.far) continue;
    const Vector4 clip = view.proj * Vector4(v, 1.0f);
    if (clip.w == 0) continue;
    const Pixel at{view.areaX + (clip.x / clip.w * 0.5f + 0.5f) * view.areaW,
                   view.areaY + (0.5f - clip.y / clip.w * 0.5f) * view.areaH};
    const float lineWorld = mesh->lineHeight() * std::abs(mesh->transform().lossyScale().y);
    // A line of text is about 1.17 em in DejaVu Sans.
    const float em = lineWorld * view.PixelsPerUnit(depth) / 1.17f;
    if (em < 2.0f) continue;
    Color color = Multiply(mesh->color(), mesh->material() ? SurfaceOf(*mesh).base : Color::White());
    if (settings.fog()) color = settings.ApplyFog(color, glm::length(v));
    const bool bold =
        mesh->fontStyle() == platform::FontStyle::Bold || mesh->fontStyle() == platform::FontStyle::BoldItalic;
    const int cx = static_cast<int>(std::floor(view.areaX));
    const int cy = static_cast<int>(std::floor(view.areaY));
    const PixelRect viewArea{cx, cy, static_cast<int>(std::ceil(view.areaW)), static_cast<int>(std::ceil(view.areaH))};
    _labels.push_back(Label{depth, static_cast<std::uint32_t>(_labels.size()), mesh->text(), em, bold, mesh->anchor(),
                            at, Rgba8::From(color), viewArea});
  }
}

void WorldPass::AddSoftDisc(const View& view, const Vector3& centre, float radius, Rgba8 color) {
  // Eight sides read round at particle sizes; the core keeps 55 % of the radius at full alpha.
  constexpr int Sides = 8;
  constexpr float Core = 0.55f;
  static const auto Ring = [] {
    std::array<Vector2, Sides> ring{};
    for (int i = 0; i < Sides; ++i) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(Sides);
      ring[static_cast<std::size_t>(i)] = Vector2(std::cos(a), std::sin(a));
    }
    return ring;
  }();
  if (-centre.z < view.near) return;
  Rgba8 rim = color;
  rim.a = 0;
  const auto first = static_cast<std::uint32_t>(_blendVertices.size());
  auto vertex = [&](const Vector3& p, Rgba8 c) {
    _blendVertices.push_back(Vertex{p.x, p.y, p.z, c, 255, {0, 0, 0}});
  };
  for (int i = 0; i < Sides; ++i) {
    const Vector2 a = Ring[static_cast<std::size_t>(i)];
    const Vector2 b = Ring[static_cast<std::size_t>((i + 1) % Sides)];
    const Vector3 ia = centre + Vector3(a * (radius * Core), 0.0f), ib = centre + Vector3(b * (radius * Core), 0.0f);
    const Vector3 oa = centre + Vector3(a * radius, 0.0f), ob = centre + Vector3(b * radius, 0.0f);
    vertex(centre, color);
    vertex(ia, color);
    vertex(ib, color);
    vertex(ia, color);
    vertex(oa, rim);
    vertex(ob, rim);
    vertex(ia, color);
    vertex(ob, rim);
    vertex(ib, color);
  }
  _blended.push_back(Blended{-centre.z, 0, static_cast<std::uint32_t>(_blended.size()), first,
                             static_cast<std::uint32_t>(_blendVertices.size()) - first});
}

void WorldPass::CollectParticles(const View& view) {
  for (platform::ParticleSystem* system : _scene.particles) {
    if (system->particles().empty() || !view.Sees(system->gameObject().layer())) continue;
    // Squares (confetti, sparks) keep a little more of their size: their soft rim makes them
    // look smaller than a hard square of the same size.
    const bool block = SpriteShape::ClassifyName(system->texture()) == SpriteShape::Kind::Block;
    const float reach = block ? 0.62f : 0.5f;
    for (const platform::Particle& p : system->particles()) {
      const Vector3 v = Transform(view.view, system->WorldPosition(p));
      const float radius = system->CurrentSize(p) * reach;
      if (!(radius > 0)) continue;
      const Rgba8 rgba = Rgba8::From(system->CurrentColor(p));
      if (rgba.a == 0) continue;
      AddSoftDisc(view, v, radius, rgba);
    }
  }
}

}  // namespace orvane::render
