#pragma once

#include <SDL.h>

#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::app {

// Triangles gathered for one SDL_RenderGeometry call: far fewer calls than one per shape, which
// matters most for the software renderer. Points are renderer pixels, y down.
class TriangleBatch {
 public:
  static SDL_Color ToSdl(const platform::Color& c);

  void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color);
  void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc);
  // A convex polygon (or a fan around its first point).
  void Fan(const std::vector<SDL_FPoint>& points, SDL_Color color);
  // Textured vertex; uv in 0..1.
  void Vertex(SDL_FPoint p, SDL_Color color, SDL_FPoint uv);

  bool empty() const { return _vertices.empty(); }
  std::size_t size() const { return _vertices.size(); }
  // Draws and empties the batch.
  void Flush(SDL_Renderer* renderer, SDL_Texture* texture = nullptr);
  void Clear() { _vertices.clear(); }

 private:
  std::vector<SDL_Vertex> _vertices;
};

}  // namespace orvane::app
