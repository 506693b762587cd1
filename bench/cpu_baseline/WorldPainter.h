#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "DepthRasterizer.h"
#include "app/gl/WorldPass.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/TextAnchor.h"

namespace orvane::platform {
class Camera;
class RenderSettings;
class Runtime;
class ShapeRenderer;
}  // namespace orvane::platform

namespace orvane::bench::cpu {

class TextPainter;

// The world as each camera sees it, on the CPU: solids are transformed with the camera's
// matrices, clipped at the near plane, back faces dropped, flat-shaded by the scene's lights (or
// a fixed sun), fogged by view distance and rasterized with a depth buffer over the sky
// gradient. See-through pieces (particles, faded glass) follow back to front, then the picture
// goes to the SDL renderer and the world labels are written over it.
class WorldPainter {
 public:
  WorldPainter(SDL_Renderer* renderer, TextPainter& text);
  ~WorldPainter();
  WorldPainter(const WorldPainter&) = delete;
  WorldPainter& operator=(const WorldPainter&) = delete;

  void Draw(platform::Runtime& runtime, int pixelWidth, int pixelHeight);

  using Sun = render::WorldPass::Sun;

 private:
  struct View;
  struct Blended {
    float depth;
    int order;
    std::uint32_t sequence;
    std::uint32_t first;  // into _blendVertices
    std::uint32_t count;
    bool fogged;
  };
  struct Label {
    float depth;
    std::uint32_t sequence;
    std::string text;
    float pixelSize;
    bool bold;
    platform::TextAnchor anchor;
    SDL_FPoint at;
    SDL_Color color;
    // The camera's part of the screen: a label never spills into another camera's view.
    SDL_Rect clip;
  };
  struct Bounds {
    std::uint64_t instance = 0;
    std::uint64_t version = 0;
    long long seen = 0;
    platform::Vector3 centre{0, 0, 0};  // local space
    float radius = 0;
  };

  void DrawCamera(platform::Runtime& runtime, platform::Camera& camera, const platform::RenderSettings& settings,
                  int pixelWidth, int pixelHeight);
  void CollectShapes(platform::Runtime& runtime, const View& view);
  void CollectSprites(platform::Runtime& runtime, const View& view);
  void CollectLines(platform::Runtime& runtime, const View& view);
  void CollectLabels(platform::Runtime& runtime, const View& view, const platform::RenderSettings& settings);
  void CollectParticles(platform::Runtime& runtime, const View& view);
  // Clips a view-space polygon at the near plane and projects it; opaque ones are drawn at
  // once, see-through ones wait for the blended pass.
  void AddPolygon(const View& view, const std::vector<platform::Vector3>& viewPoints,
                  const std::vector<SDL_Color>& colors, int order, bool fogged);
  void DrawBlended(const View& view);
  const Bounds& BoundsOf(const platform::ShapeRenderer& shape);
  void Present(int pixelWidth, int pixelHeight);

  SDL_Renderer* _renderer;
  TextPainter& _text;
  DepthRasterizer _raster;
  SDL_Texture* _texture = nullptr;
  int _textureWidth = 0;
  int _textureHeight = 0;
  std::vector<DepthRasterizer::Vertex> _blendVertices;
  std::vector<Blended> _blended;
  std::vector<Label> _labels;
  std::vector<Sun> _suns;
  platform::Color _ambient;
  std::unordered_map<const platform::ShapeRenderer*, Bounds> _bounds;
  long long _frame = 0;
};

}  // namespace orvane::bench::cpu
