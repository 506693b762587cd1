/*
 * Gathers coloured, untextured triangles in a vertex list until Flush hands them to SDL in one
 * call, so a caller must flush before changing the clip rectangle or drawing something that
 * belongs on top.
 */
#include "TriangleBatch.h"

#include "app/gl/UiBatch.h"

namespace orvane::bench::cpu {

SDL_Color TriangleBatch::ToSdl(const platform::Color& c) {
  const render::Rgba8 v = render::Rgba8::From(c);
  return SDL_Color{v.r, v.g, v.b, v.a};
}

void TriangleBatch::Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
  Triangle(a, b, c, color, color, color);
}

void TriangleBatch::Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
  _vertices.push_back(SDL_Vertex{a, ca, SDL_FPoint{0, 0}});
  _vertices.push_back(SDL_Vertex{b, cb, SDL_FPoint{0, 0}});
  _vertices.push_back(SDL_Vertex{c, cc, SDL_FPoint{0, 0}});
}

void TriangleBatch::Flush(SDL_Renderer* renderer) {
  if (_vertices.size() >= 3) {
    // Cuts the count down to whole triangles: 7 vertices would go out as 6.
    SDL_RenderGeometry(renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size() / 3 * 3), nullptr, 0);
  }
  _vertices.clear();
}

}  // namespace orvane::bench::cpu
