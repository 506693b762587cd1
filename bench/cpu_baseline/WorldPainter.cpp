/*
 * Draws the 3D world on the CPU into a pixel buffer and shows it through one streaming texture.
 * Draw sets up the suns and ambient light, then runs each camera, whose collectors bring shapes,
 * sprites, lines and particles into view space for AddPolygon to clip and project. Opaque polygons
 * are rasterized at once, while translucent ones wait in a list that DrawBlended sorts and draws
 * after the camera's last collector. Labels are gathered across the cameras and drawn as text
 * after Present, over the finished picture, so the depth buffer has no say over them.
 */
#include "WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "TextPainter.h"
#include "TriangleBatch.h"
#include "app/gl/SpriteShape.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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

namespace orvane::bench::cpu {

using render::SpriteShape;

using platform::Color;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

// The camera's values for one pass. View space looks along -z, so depth is -z throughout. The
// fractional area is used to project points, the rounded pixels to bound the rasterizer.
struct WorldPainter::View {
  glm::mat4 view{1.0f};
  glm::mat4 proj{1.0f};
  Vector3 eye{0, 0, 0};
  Vector3 forward{0, 0, 1};
  float near = 0.3f;
  float far = 1000.0f;
  bool orthographic = false;
  SDL_FRect area{0, 0, 1, 1};  // pixels, y down
  DepthRasterizer::Area pixels;
  int cullingMask = -1;

  bool Sees(int layer) const {
    // A layer outside 0..31 has no bit and always counts as seen. A mask of 5 has bits 0 and 2 set
    // and shows those two layers; -1 shows all 32.
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
  }
  // Whether a view-space sphere can touch the view at all.
  bool MaySee(const Vector3& centre, float radius) const {
    const float depth = -centre.z;
    if (depth + radius < near || depth - radius > far) return false;
    // Half the view's width at a depth is depth / proj[0][0], taken here at the sphere's far side
    // where the view is widest. With proj[1][1] = 1, a sphere of radius 1 at depth 10 gets a half
    // height of 11. The factor 1.5 on the radius allows for slanted side planes, so the test leans
    // towards keeping.
    const float reach = orthographic ? 1.0f : std::max(depth + radius, 0.0f);
    const float halfW = reach / proj[0][0];
    const float halfH = reach / proj[1][1];
    return std::abs(centre.x) - radius * 1.5f <= halfW && std::abs(centre.y) - radius * 1.5f <= halfH;
  }
  // Pixels per world unit at a depth, vertically.
  float PixelsPerUnit(float depth) const {
    // With proj[1][1] = 1 and an area 600 high, k is 300: a unit at depth 10 covers 30 pixels. An
    // orthographic view has the same scale at every depth.
    const float k = proj[1][1] * area.h * 0.5f;
    return orthographic ? k : k / std::max(depth, 1e-4f);
  }
};

namespace {

Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vector3 Transform(const glm::mat4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }

// Expects t within 0..1, so the rounded result stays in a byte: 100 to 200 at 0.25 gives 125.
SDL_Color Lerp(SDL_Color a, SDL_Color b, float t) {
  auto mix = [t](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Alpha is forced to 255: sky and background colours fill the picture whatever alpha they carry.
std::uint32_t Packed(const Color& c) {
  const SDL_Color s = TriangleBatch::ToSdl(c);
  return DepthRasterizer::Pack(s.r, s.g, s.b, 255);
}

// Material colour and look of a renderer; a renderer with no material is drawn light grey. Every
// lit surface is fogged, fog-free materials too: this painter knew no other kind.
struct Surface {
  Color base{0.8f, 0.8f, 0.8f, 1.0f};
  Color emission{0, 0, 0, 0};
  bool unlit = false;
};
// Without a material the defaults stand. Sprites, lines and labels have colours of their own, so
// their collectors put white in place of the default grey.
Surface SurfaceOf(const platform::Renderer& renderer) {
  Surface s;
  if (const auto& m = renderer.material()) {
    s.base = m->color();
    s.emission = m->emissionColor();
    s.unlit = m->unlit();
  }
  return s;
}

// Used for labels, which are drawn as text and do not pass through the rasterizer; polygons get
// their fog from the table set in DrawCamera.
Color Fogged(const platform::RenderSettings& settings, const Color& c, float distance, bool unlit) {
  if (unlit || !settings.fog()) return c;
  return settings.ApplyFog(c, distance);
}

}  // namespace

WorldPainter::WorldPainter(SDL_Renderer* renderer, TextPainter& text) : _renderer(renderer), _text(text) {}

WorldPainter::~WorldPainter() {
  // SDL textures belong to their renderer, so this painter has to be destroyed before the renderer
  // is.
  if (_texture) SDL_DestroyTexture(_texture);
}

void WorldPainter::Draw(platform::Runtime& runtime, int pixelWidth, int pixelHeight) {
  ++_frame;
  // Stands in when the runtime holds no settings object, so the rest of the frame needs no null
  // checks.
  static const platform::RenderSettings kDefaults;
  const platform::RenderSettings* found = runtime.Find<platform::RenderSettings>();
  const platform::RenderSettings& settings = found ? *found : kDefaults;
  _raster.Resize(pixelWidth, pixelHeight);
  _labels.clear();

  _suns.clear();
  for (platform::Light* light : platform::Light::ActiveLights(runtime)) {
    if (light->type() != platform::LightType::Directional) continue;
    const Vector3 d = light->direction();
    // A direction of zero length cannot be normalised and would spread NaN through the shading.
    if (glm::dot(d, d) < 1e-12f) continue;
    const Color c = light->color();
    const float i = light->intensity();
    // Intensity is folded into the colour here, so shading needs just a direction and a colour per
    // sun.
    _suns.push_back(Sun{glm::normalize(d), Color{c.r * i, c.g * i, c.b * i, 1.0f}});
  }
  // Without a usable directional light the default sun lights the world, so shading does not rest
  // on ambient light alone.
  if (_suns.empty()) _suns.push_back(render::WorldPass::DefaultSun());
  _ambient = settings.ambientLight();

  const DepthRasterizer::Area all{0, 0, pixelWidth, pixelHeight};
  const auto cameras = platform::Camera::allCameras(runtime);
  if (cameras.empty()) {
    // Nothing looks at the world: the sky alone, under whatever UI there is.
    _raster.FillGradient(all, Packed(settings.skyTopColor()), Packed(settings.skyBottomColor()));
  } else {
    // Black stays wherever no camera's rectangle reaches, and gives cameras that do not clear
    // colour a defined background.
    _raster.Fill(all, DepthRasterizer::Pack(0, 0, 0));
    for (platform::Camera* camera : cameras) DrawCamera(runtime, *camera, settings, pixelWidth, pixelHeight);
  }
  // Must come before the labels, since the copy covers the whole target.
  Present(pixelWidth, pixelHeight);

  // Farthest first, so nearer labels cover farther ones. std::sort is not stable; the sequence
  // number settles equal depths and keeps the order steady from frame to frame.
  std::sort(_labels.begin(), _labels.end(), [](const Label& a, const Label& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.sequence < b.sequence;
  });
  for (const Label& label : _labels) {
    TextPainter::Style style;
    style.pixelSize = label.pixelSize;
    style.bold = label.bold;
    style.alignment = label.anchor;
    // Keeps a label inside the area of the camera that collected it, as in a split screen.
    SDL_RenderSetClipRect(_renderer, &label.clip);
    _text.DrawAt(label.text, style, label.at, label.color);
  }
  SDL_RenderSetClipRect(_renderer, nullptr);

  for (auto it = _bounds.begin(); it != _bounds.end();) {
    // An entry last used in frame 7 survives frame 8 and goes in frame 9. The map's pointer keys
    // are not followed here, so a shape that no longer exists does no harm in the meantime.
    if (_frame - it->second.seen > 1) {
      it = _bounds.erase(it);
    } else {
      ++it;
    }
  }
}

void WorldPainter::Present(int pixelWidth, int pixelHeight) {
  // The texture is rebuilt when the size changes. After a failed creation it stays null, which
  // makes the next frame try again.
  if (!_texture || _textureWidth != pixelWidth || _textureHeight != pixelHeight) {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixelWidth, pixelHeight);
    _textureWidth = pixelWidth;
    _textureHeight = pixelHeight;
    if (!_texture) {
      platform::Log::Global().Error(std::string("cannot make the world picture: ") + SDL_GetError());
      return;
    }
    // The picture is meant to replace what lies under it, whatever its alpha bytes hold.
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
  }
  if (!_texture) return;
  // The pitch is in bytes at four per pixel: a row of 640 pixels is 2560 bytes. The pixel layout
  // of the rasterizer has to match the ARGB8888 texture.
  SDL_UpdateTexture(_texture, nullptr, _raster.pixels(), pixelWidth * 4);
  SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
}

void WorldPainter::DrawCamera(platform::Runtime& runtime, platform::Camera& camera,
                              const platform::RenderSettings& settings, int pixelWidth, int pixelHeight) {
  const platform::Rect r = camera.rect();
  const float w = static_cast<float>(pixelWidth);
  const float h = static_cast<float>(pixelHeight);
  // The camera's rectangle is in fractions of the screen with y up. With y = 0.5 and height = 0.5
  // on 600 rows, y0 is 300 and y1 is 600, so the area starts at h - y1 = 0, the upper half.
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
  view.area = SDL_FRect{x0, h - y1, x1 - x0, y1 - y0};
  view.pixels = DepthRasterizer::Area{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(h - y1)),
                                      static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
  view.cullingMask = camera.cullingMask();

  // DepthOnly keeps the colours of earlier cameras but draws over them; Nothing keeps their depth
  // as well, so what they drew can still hide this camera's geometry.
  switch (camera.clearFlags()) {
    case platform::CameraClearFlags::Skybox:
      _raster.FillGradient(view.pixels, Packed(settings.skyTopColor()), Packed(settings.skyBottomColor()));
      _raster.ClearDepth(view.pixels);
      break;
    case platform::CameraClearFlags::SolidColor:
      _raster.Fill(view.pixels, Packed(camera.backgroundColor()));
      _raster.ClearDepth(view.pixels);
      break;
    case platform::CameraClearFlags::DepthOnly:
      _raster.ClearDepth(view.pixels);
      break;
    case platform::CameraClearFlags::Nothing:
      break;
  }

  if (settings.fog()) {
    const SDL_Color fog = TriangleBatch::ToSdl(settings.fogColor());
    // Tabulate only as far as the fog still lets anything through, so the steps stay fine.
    float reach = std::max(view.far, 1.0f);
    // Tries distances of 1, 1.25, 1.5625 and so on. Below 1/1024 visibility a surface adds less
    // than a quarter of one step to an 8-bit channel. If no distance gets there, the table runs to
    // the far plane.
    for (float d = 1.0f; d < view.far; d *= 1.25f) {
      if (settings.FogVisibility(d) < 1.0f / 1024.0f) {
        reach = d;
        break;
      }
    }
    _raster.SetFog(
        fog.r, fog.g, fog.b, [&settings](float d) { return settings.FogVisibility(d); }, reach);
  } else {
    _raster.ClearFog();
  }

  // Depths in this list are measured from one camera and cannot be sorted together with another's.
  // Labels are kept, as they are drawn after the last camera.
  _blendVertices.clear();
  _blended.clear();
  CollectShapes(runtime, view);
  CollectSprites(runtime, view);
  CollectLines(runtime, view);
  CollectLabels(runtime, view, settings);
  CollectParticles(runtime, view);
  // Runs after the collectors because translucent polygons need the depth of every opaque one to
  // be in place.
  DrawBlended(view);
}

// Takes a convex polygon in view space with a colour for each point. Clipping comes before the
// projection because points at or behind the eye have no usable perspective divide. The result is
// split into a fan around its first point.
void WorldPainter::AddPolygon(const View& view, const std::vector<Vector3>& points,
                              const std::vector<SDL_Color>& colors, int order, bool fogged) {
  // Near-plane clip in view space (forward is -z).
  const float zNear = -view.near;
  std::vector<Vector3> poly;
  std::vector<SDL_Color> cols;
  poly.reserve(points.size() + 2);
  cols.reserve(points.size() + 2);
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& a = points[i];
    const Vector3& b = points[(i + 1) % n];
    // In front of the near plane means z at or below -near.
    const bool ia = a.z <= zNear;
    const bool ib = b.z <= zNear;
    if (ia) {
      poly.push_back(a);
      cols.push_back(colors[i]);
    }
    if (ia != ib) {
      // With near = 0.3, an edge from z = -1.3 to z = 0.7 is cut at t = 0.5; the colour is taken
      // at the same t.
      const float t = (zNear - a.z) / (b.z - a.z);
      poly.push_back(a + (b - a) * t);
      cols.push_back(Lerp(colors[i], colors[(i + 1) % n], t));
    }
  }
  // Nothing is left when the whole polygon lies before the near plane.
  if (poly.size() < 3) return;

  std::vector<DepthRasterizer::Vertex> screen(poly.size());
  // A polygon is dropped when all its points lie beyond the same side. One that spans a corner of
  // the view passes, and the rasterizer is given the pixel area to keep to.
  bool allLeft = true, allRight = true, allAbove = true, allBelow = true, allFar = true, opaque = true;
  float depth = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vector4 clip = view.proj * Vector4(poly[i], 1.0f);
    const float iw = clip.w != 0 ? 1.0f / clip.w : 0.0f;
    const float nx = clip.x * iw;
    const float ny = clip.y * iw;
    const float viewDepth = -poly[i].z;
    // Orthographic views have w = 1: use the depth itself, still affine on the screen.
    const float inv = view.orthographic ? 1.0f / (1.0f + std::max(viewDepth, 0.0f)) : 1.0f / std::max(viewDepth, 1e-6f);
    // Maps -1..1 to the camera's area with y turned downwards: nx = 0 is the middle, ny = 1 the
    // top edge. The reciprocal depth changes linearly across the screen, which depth itself does
    // not in perspective.
    screen[i] = DepthRasterizer::Vertex{view.area.x + (nx * 0.5f + 0.5f) * view.area.w,
                                        view.area.y + (0.5f - ny * 0.5f) * view.area.h,
                                        inv,
                                        static_cast<float>(cols[i].r),
                                        static_cast<float>(cols[i].g),
                                        static_cast<float>(cols[i].b),
                                        static_cast<float>(cols[i].a)};
    allLeft = allLeft && nx < -1;
    allRight = allRight && nx > 1;
    allBelow = allBelow && ny < -1;
    allAbove = allAbove && ny > 1;
    allFar = allFar && viewDepth > view.far;
    // One point with alpha below 255 sends the whole polygon to the blended list.
    opaque = opaque && cols[i].a == 255;
    depth += viewDepth;
  }
  if (allLeft || allRight || allAbove || allBelow || allFar) return;

  // Opaque triangles can be drawn in whatever order they arrive, as the depth buffer decides what
  // shows.
  if (opaque) {
    for (std::size_t i = 1; i + 1 < screen.size(); ++i) {
      _raster.Triangle(screen[0], screen[i], screen[i + 1], false, view.pixels, fogged);
    }
    return;
  }
  // The polygon is remembered by index and count, since pointers into the vertex list would break
  // when it grows.
  const auto first = static_cast<std::uint32_t>(_blendVertices.size());
  for (std::size_t i = 1; i + 1 < screen.size(); ++i) {
    _blendVertices.push_back(screen[0]);
    _blendVertices.push_back(screen[i]);
    _blendVertices.push_back(screen[i + 1]);
  }
  // The sort depth is the average over the clipped points, one value for the whole polygon. The
  // sequence number is its place in the list.
  _blended.push_back(Blended{depth / static_cast<float>(poly.size()), order,
                             static_cast<std::uint32_t>(_blended.size()), first,
                             static_cast<std::uint32_t>(_blendVertices.size()) - first, fogged});
}

void WorldPainter::DrawBlended(const View& view) {
  // Blending needs the far surfaces first. The sorting order decides just between equal depths,
  // and the sequence number settles what is then still equal.
  std::sort(_blended.begin(), _blended.end(), [](const Blended& a, const Blended& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  for (const Blended& item : _blended) {
    for (std::uint32_t i = 0; i + 2 < item.count; i += 3) {
      const auto& v = _blendVertices;
      _raster.Triangle(v[item.first + i], v[item.first + i + 1], v[item.first + i + 2], true, view.pixels, item.fogged);
    }
  }
}

const WorldPainter::Bounds& WorldPainter::BoundsOf(const platform::ShapeRenderer& shape) {
  // Creates a zeroed entry on first use. References into a std::map stay valid when others are
  // added, so the result can be held until the entry is erased at the end of Draw.
  Bounds& b = _bounds[&shape];
  b.seen = _frame;
  const std::uint64_t instance = shape.gameObject().instanceId();
  // A new shape may sit at the address of a deleted one, so the pointer alone does not identify
  // it; the version catches changes to the same shape's mesh.
  if (b.instance != instance || b.version != shape.shapeVersion()) {
    const platform::Mesh& mesh = shape.mesh();
    b.instance = instance;
    b.version = shape.shapeVersion();
    // A mesh without vertices gets a sphere of radius zero at the origin.
    Vector3 lo(0), hi(0);
    if (!mesh.vertices.empty()) {
      lo = hi = mesh.vertices.front();
      for (const Vector3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
    }
    // The sphere encloses the bounding box: a box of 2 by 2 by 2 has a diagonal of 3.46 and a
    // radius of 1.73.
    b.centre = (lo + hi) * 0.5f;
    b.radius = glm::length(hi - lo) * 0.5f;
  }
  return b;
}

void WorldPainter::CollectShapes(platform::Runtime& runtime, const View& view) {
  std::vector<Vector3> points(3);
  std::vector<SDL_Color> colors(3);
  for (platform::ShapeRenderer* shape : runtime.FindObjectsOfType<platform::ShapeRenderer>()) {
    if (!shape->visible() || !view.Sees(shape->gameObject().layer())) continue;
    const platform::Mesh& mesh = shape->mesh();
    if (mesh.indices.size() < 3) continue;
    const platform::Transform& t = shape->transform();
    const Vector3 scale = t.lossyScale();
    // The largest axis scale keeps the sphere around the shape even when the axes are stretched
    // unequally.
    const float maxScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (maxScale <= 0) continue;
    const glm::mat4 model = t.localToWorldMatrix();
    const Bounds& bounds = BoundsOf(*shape);
    // Rejects the whole shape with one test, before any of its triangles are transformed.
    if (!view.MaySee(Transform(view.view, Transform(model, bounds.centre)), bounds.radius * maxScale)) continue;

    // A scale such as (-1, 1, 1) reverses the winding, so the cross product would point inwards
    // and the wrong faces would be dropped.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const Surface surface = SurfaceOf(*shape);
    const int order = shape->sortingOrder();
    const std::size_t count = mesh.vertices.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const auto ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
      // A triangle with an index past the vertex list is skipped rather than read out of bounds.
      if (ia >= count || ib >= count || ic >= count) continue;
      const Vector3 a = Transform(model, mesh.vertices[ia]);
      const Vector3 b = Transform(model, mesh.vertices[ib]);
      const Vector3 c = Transform(model, mesh.vertices[ic]);
      Vector3 normal = glm::cross(b - a, c - a);
      if (mirrored) normal = -normal;
      const float len = glm::length(normal);
      // Drops triangles without area, which have no normal. Written as a negation so that NaN
      // fails too.
      if (!(len > 1e-12f)) continue;
      normal /= len;
      // Back faces: the outward side looks away from the eye.
      if (view.orthographic) {
        // Parallel rays share one direction, while in perspective the direction from the triangle
        // to the eye differs from place to place.
        if (glm::dot(normal, view.forward) >= 0) continue;
      } else if (glm::dot(normal, view.eye - a) <= 0) {
        continue;
      }
      // One colour per triangle, shaded from its world-space normal, so lit surfaces look faceted.
      const Color color = surface.unlit
                              ? surface.base
                              : render::WorldPass::Shade(surface.base, surface.emission, normal, _ambient, _suns);
      if (!(color.a > 0)) continue;
      points[0] = Transform(view.view, a);
      points[1] = Transform(view.view, b);
      points[2] = Transform(view.view, c);
      colors[0] = colors[1] = colors[2] = TriangleBatch::ToSdl(color);
      // Unlit surfaces are kept out of the fog; the rasterizer fogs the others per distance.
      AddPolygon(view, points, colors, order, !surface.unlit);
    }
  }
}

void WorldPainter::CollectSprites(platform::Runtime& runtime, const View& view) {
  for (platform::SpriteRenderer* sprite : runtime.FindObjectsOfType<platform::SpriteRenderer>()) {
    if (!sprite->visible() || !view.Sees(sprite->gameObject().layer())) continue;
    const auto corners = sprite->LocalCorners();
    const platform::Transform& t = sprite->transform();
    Vector3 w[4];
    for (int i = 0; i < 4; ++i) w[i] = t.TransformPoint(corners[i]);
    Surface surface = SurfaceOf(*sprite);
    // The sprite's own colour is tinted by the material if there is one; white leaves it as it is.
    Color color = Multiply(sprite->color(), sprite->material() ? surface.base : Color::White());
    const Vector3 centre = (w[0] + w[1] + w[2] + w[3]) * 0.25f;
    const SDL_Color sdl = TriangleBatch::ToSdl(color);
    if (sdl.a == 0) continue;

    const auto kind = SpriteShape::ClassifyName(sprite->sprite().name);
    auto place = [&](Vector2 uv) {
      // Corners: bottom-left, top-left, top-right, bottom-right.
      const Vector3 p = w[0] + (w[3] - w[0]) * uv.x + (w[1] - w[0]) * uv.y;
      return Transform(view.view, p);
    };
    // The on-screen width at the sprite's centre is passed to the outline as both width and
    // height. A sprite 2 units wide at 30 pixels per unit gives 60, with a corner radius of 15.
    const float sizePx = glm::length(w[3] - w[0]) * view.PixelsPerUnit(-Transform(view.view, centre).z);
    const auto outline = SpriteShape::Outline(kind, sizePx, sizePx, sizePx * 0.25f);
    // A star is not convex, so AddPolygon's fan from the first point would fill the notches.
    // Triangles from the centre avoid that, each clipped and sorted by itself.
    if (kind == SpriteShape::Kind::Star) {
      for (std::size_t i = 0; i < outline.size(); ++i) {
        AddPolygon(view, {place({0.5f, 0.5f}), place(outline[i]), place(outline[(i + 1) % outline.size()])},
                   {sdl, sdl, sdl}, sprite->sortingOrder(), !surface.unlit);
      }
      continue;
    }
    std::vector<Vector3> points;
    points.reserve(outline.size());
    for (const Vector2& uv : outline) points.push_back(place(uv));
    // No facing test is made here, unlike for the triangles of shapes.
    AddPolygon(view, points, std::vector<SDL_Color>(points.size(), sdl), sprite->sortingOrder(), !surface.unlit);
  }
}

void WorldPainter::CollectLines(platform::Runtime& runtime, const View& view) {
  for (platform::LineRenderer* line : runtime.FindObjectsOfType<platform::LineRenderer>()) {
    if (!line->visible() || !view.Sees(line->gameObject().layer())) continue;
    // A copy, because the points may be transformed and a closing one added.
    std::vector<Vector3> pts = line->positions();
    if (pts.size() < 2) continue;
    if (!line->useWorldSpace()) {
      for (Vector3& p : pts) p = line->transform().TransformPoint(p);
    }
    // Repeating the first point closes the loop: 4 points become 5, joined by 4 segments.
    if (line->loop()) pts.push_back(pts.front());
    const Surface surface = SurfaceOf(*line);
    const Color tint = line->material() ? surface.base : Color::White();
    const std::size_t segments = pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      // Width and colour advance by segment count, not by length: of 4 segments the second runs
      // from 0.25 to 0.5 even if it is much longer than the others.
      const float t0 = static_cast<float>(i) / static_cast<float>(segments);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
      const Vector3 a = Transform(view.view, pts[i]);
      const Vector3 b = Transform(view.view, pts[i + 1]);
      // The eye is the origin of view space, so the segment's midpoint is also the direction
      // towards it. A vector at right angles to both turns the ribbon to face the camera.
      Vector3 side = glm::cross(b - a, (a + b) * 0.5f);
      const float len = glm::length(side);
      // A segment of no length, or one pointing straight at the eye, has no such side and is
      // skipped.
      if (!(len > 1e-9f)) continue;
      side /= len;
      // Halved because the ribbon extends this far to either side of the line.
      const float w0 = (line->startWidth() + (line->endWidth() - line->startWidth()) * t0) * 0.5f;
      const float w1 = (line->startWidth() + (line->endWidth() - line->startWidth()) * t1) * 0.5f;
      auto colorAt = [&](float t) {
        return TriangleBatch::ToSdl(Multiply(platform::Lerp(line->startColor(), line->endColor(), t), tint));
      };
      const SDL_Color c0 = colorAt(t0), c1 = colorAt(t1);
      AddPolygon(view, {a - side * w0, b - side * w1, b + side * w1, a + side * w0}, {c0, c1, c1, c0},
                 line->sortingOrder(), !surface.unlit);
    }
  }
}

void WorldPainter::CollectLabels(platform::Runtime& runtime, const View& view,
                                 const platform::RenderSettings& settings) {
  for (platform::TextMesh* mesh : runtime.FindObjectsOfType<platform::TextMesh>()) {
    if (!mesh->visible() || mesh->text().empty() || !view.Sees(mesh->gameObject().layer())) continue;
    const Vector3 world = mesh->transform().position();
    const Vector3 v = Transform(view.view, world);
    const float depth = -v.z;
    // Text cannot be clipped by the near plane, so the depth of its anchor point decides for the
    // whole label.
    if (depth < view.near || depth > view.far) continue;
    const Vector4 clip = view.proj * Vector4(v, 1.0f);
    if (clip.w == 0) continue;
    const SDL_FPoint at{view.area.x + (clip.x / clip.w * 0.5f + 0.5f) * view.area.w,
                        view.area.y + (0.5f - clip.y / clip.w * 0.5f) * view.area.h};
    // Half a unit at 46.8 pixels per unit is 23.4 pixels, which divided by 1.17 asks for a font
    // size of 20.
    const float lineWorld = mesh->lineHeight() * std::abs(mesh->transform().lossyScale().y);
    // A line of text is about 1.17 em in DejaVu Sans.
    const float em = lineWorld * view.PixelsPerUnit(depth) / 1.17f;
    // Text under 2 pixels would not be legible.
    if (em < 2.0f) continue;
    Color color = Multiply(mesh->color(), mesh->material() ? SurfaceOf(*mesh).base : Color::White());
    // The length of a view-space position is the distance from the eye. Labels are fogged even
    // when their material is unlit.
    color = Fogged(settings, color, glm::length(v), false);
    const bool bold =
        mesh->fontStyle() == platform::FontStyle::Bold || mesh->fontStyle() == platform::FontStyle::BoldItalic;
    const SDL_Rect viewArea{static_cast<int>(std::floor(view.area.x)), static_cast<int>(std::floor(view.area.y)),
                            static_cast<int>(std::ceil(view.area.w)), static_cast<int>(std::ceil(view.area.h))};
    // The list is not cleared between cameras, so the sequence number runs on through the frame.
    // The clip rectangle travels with the label because the drawing happens later.
    _labels.push_back(Label{depth, static_cast<std::uint32_t>(_labels.size()), mesh->text(), em, bold, mesh->anchor(),
                            at, TriangleBatch::ToSdl(color), viewArea});
  }
}

void WorldPainter::CollectParticles(platform::Runtime& runtime, const View& view) {
  for (platform::ParticleSystem* system : runtime.FindObjectsOfType<platform::ParticleSystem>()) {
    if (system->particles().empty() || !view.Sees(system->gameObject().layer())) continue;
    const auto kind = SpriteShape::ClassifyName(system->texture());
    // Shapes other than a block are approximated by ten sides.
    const bool round = kind != SpriteShape::Kind::Block;
    const int sides = round ? 10 : 4;
    std::vector<Vector3> points(static_cast<std::size_t>(sides));
    for (const platform::Particle& p : system->particles()) {
      const Vector3 v = Transform(view.view, system->WorldPosition(p));
      // Judged by the particle's centre; one beyond the far plane is left for AddPolygon to drop.
      if (-v.z < view.near) continue;
      const float half = system->CurrentSize(p) * 0.5f;
      if (!(half > 0)) continue;
      const SDL_Color sdl = TriangleBatch::ToSdl(system->CurrentColor(p));
      if (sdl.a == 0) continue;
      // Degrees to radians.
      const float rot = p.rotation * 0.01745329f;
      for (int i = 0; i < sides; ++i) {
        // Squares stand on their corners at 45 degrees; rotate by the particle's own angle.
        const float a = rot + (round ? 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(sides)
                                     : 0.78539816f + 1.57079633f * static_cast<float>(i));
        // A square's corners lie farther out than its sides: with a half size of 1 they are 1.414
        // from the centre, which makes the sides 2 long.
        const float r = round ? half : half * 1.41421356f;
        // The offset is added in view space, where x and y are parallel to the screen, so
        // particles face the camera.
        points[static_cast<std::size_t>(i)] = v + Vector3(std::cos(a) * r, std::sin(a) * r, 0.0f);
      }
      // Particles have sorting order 0 and are always fogged, so translucent ones fall into place
      // by depth among the other blended polygons.
      AddPolygon(view, points, std::vector<SDL_Color>(points.size(), sdl), 0, true);
    }
  }
}

}  // namespace orvane::bench::cpu
