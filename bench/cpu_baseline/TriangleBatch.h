#pragma once

#include <SDL.h>

#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::bench::cpu {

// Triangles gathered for one SDL_RenderGeometry call: far fewer calls than one per shape, which
// matters most for the software renderer. Points are renderer pixels, y down.
class TriangleBatch {
 public:
  static SDL_Color ToSdl(const platform::Color& c);

  void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color);
  void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc);

  // Draws and empties the batch.
  void Flush(SDL_Renderer* renderer);

 private:
  std::vector<SDL_Vertex> _vertices;
};

}  // namespace orvane::bench::cpu
