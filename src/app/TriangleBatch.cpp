/*
 * Gathers vertices in one list, each three in a row making a triangle, until Flush hands them to
 * SDL in a single call and empties the list for the next shapes.
 */
#include "app/TriangleBatch.h"

#include <algorithm>
#include <cmath>

namespace orvane::app {

namespace {
Uint8 Channel(float v) {
  if (!(v > 0.0f)) return 0;  // NaN too
  if (v >= 1.0f) return 255;
  // Rounds to nearest: 0.5 gives 127.5 and so 128.
  return static_cast<Uint8>(std::lround(v * 255.0f));
}
}  // namespace

SDL_Color TriangleBatch::ToSdl(const platform::Color& c) {
  return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void TriangleBatch::Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
  Triangle(a, b, c, color, color, color);
}

void TriangleBatch::Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
  _vertices.push_back(SDL_Vertex{a, ca, SDL_FPoint{0, 0}});
  _vertices.push_back(SDL_Vertex{b, cb, SDL_FPoint{0, 0}});
  _vertices.push_back(SDL_Vertex{c, cc, SDL_FPoint{0, 0}});
}

void TriangleBatch::Fan(const std::vector<SDL_FPoint>& points, SDL_Color color) {
  // Four points give triangles 0-1-2 and 0-2-3; fewer than three give none, as i + 1 keeps the
  // unsigned test from wrapping on an empty list.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) Triangle(points[0], points[i], points[i + 1], color);
}

void TriangleBatch::Vertex(SDL_FPoint p, SDL_Color color, SDL_FPoint uv) {
  _vertices.push_back(SDL_Vertex{p, color, uv});
}

void TriangleBatch::Flush(SDL_Renderer* renderer, SDL_Texture* texture) {
  if (_vertices.size() >= 3) {
    // Whole triangles only: of 8 vertices 6 are drawn, and the other 2 are dropped by the clear
    // below.
    SDL_RenderGeometry(renderer, texture, _vertices.data(), static_cast<int>(_vertices.size() / 3 * 3), nullptr, 0);
  }
  _vertices.clear();
}

}  // namespace orvane::app
