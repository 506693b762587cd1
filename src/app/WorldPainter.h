#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/MeshSubdivider.h"
#include "app/TriangleBatch.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/TextAnchor.h"

namespace orvane::platform {
class Camera;
class RenderSettings;
class Runtime;
class ShapeRenderer;
}  // namespace orvane::platform

namespace orvane::app {

class TextPainter;

// The world as each camera sees it, on the CPU: shapes are transformed with the camera's
// matrices, clipped at the near plane, back faces dropped, flat-shaded by the scene's lights (or
// a fixed sun), fogged by view distance and drawn back to front with SDL_RenderGeometry over
// the sky gradient. World labels and particles join the same back-to-front order.
class WorldPainter {
 public:
  // Longest triangle edge, in world units, before it is cut for sorting.
  static constexpr float MaxEdgeForSorting = 1.0f;
  static constexpr float MinEdgeForSorting = 0.08f;
  // Pixels every piece is grown by so cut faces show no cracks.
  static constexpr float CrackCover = 0.6f;

  WorldPainter(SDL_Renderer* renderer, TextPainter& text);
  void Draw(platform::Runtime& runtime, int pixelWidth, int pixelHeight);

  // Flat shading of a face with outward normal n (unit) for the given lights; exposed for tests.
  struct Sun {
    platform::Vector3 direction;  // the way the light travels, unit
    platform::Color color;        // x intensity
  };
  static platform::Color Shade(const platform::Color& base, const platform::Color& emission,
                               const platform::Vector3& normal, const platform::Color& ambient,
                               const std::vector<Sun>& suns);
  // Used when the scene has no light: from above, a little from the left and the viewer's side.
  static Sun DefaultSun();

 private:
  struct View;
  struct Item {
    float depth;
    int order;
    std::uint32_t sequence;
    std::uint32_t first;  // into _vertices, or into _labels for a label
    std::uint32_t count;  // vertices; 0 marks a label
  };
  struct Label {
    std::string text;
    float pixelSize;
    bool bold;
    platform::TextAnchor anchor;
    SDL_FPoint at;
    SDL_Color color;
  };
  struct CachedMesh {
    std::uint64_t instance = 0;
    std::uint64_t version = 0;
    float edge = 0;
    long long seen = 0;
    platform::Vector3 centre{0, 0, 0};  // bounds of the mesh, local space
    float radius = 0;
    std::vector<MeshSubdivider::Triangle> triangles;
  };

  void DrawCamera(platform::Runtime& runtime, platform::Camera& camera, const platform::RenderSettings& settings,
                  int pixelWidth, int pixelHeight, bool first);
  void DrawSky(const platform::RenderSettings& settings, const SDL_FRect& area);
  void CollectShapes(platform::Runtime& runtime, const View& view, const platform::RenderSettings& settings);
  void CollectSprites(platform::Runtime& runtime, const View& view, const platform::RenderSettings& settings);
  void CollectLines(platform::Runtime& runtime, const View& view, const platform::RenderSettings& settings);
  void CollectLabels(platform::Runtime& runtime, const View& view, const platform::RenderSettings& settings);
  void CollectParticles(platform::Runtime& runtime, const View& view, const platform::RenderSettings& settings);
  // Clips a view-space polygon at the near plane, projects it and queues it as one item.
  void AddPolygon(const View& view, const std::vector<platform::Vector3>& viewPoints,
                  const std::vector<SDL_Color>& colors, int order);
  const std::vector<MeshSubdivider::Triangle>& Subdivided(const platform::ShapeRenderer& shape, float worldScale);
  void Emit();

  SDL_Renderer* _renderer;
  TextPainter& _text;
  TriangleBatch _batch;
  std::vector<SDL_Vertex> _vertices;
  std::vector<Item> _items;
  std::vector<Label> _labels;
  std::vector<Sun> _suns;
  platform::Color _ambient;
  std::unordered_map<const platform::ShapeRenderer*, CachedMesh> _meshes;
  long long _frame = 0;
};

}  // namespace orvane::app
