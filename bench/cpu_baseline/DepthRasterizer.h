#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::bench::cpu {

// A small software rasterizer with a depth buffer for the world. The game's solids are built
// to be drawn with one: windows, trims and hubs are solids pushed through the body, which no
// back-to-front order of whole faces can draw right. Pixels are 0xAARRGGBB, row 0 at the top.
class DepthRasterizer {
 public:
  struct Vertex {
    float x, y;        // pixels, y down
    float invDepth;    // 1 / view depth: affine on screen, larger is nearer
    float r, g, b, a;  // 0..255
  };
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };

  void Resize(int width, int height);
  const std::uint32_t* pixels() const { return _color.data(); }

  // Vertical gradient from the top colour to the bottom one over the area (opaque).
  void FillGradient(const Area& area, std::uint32_t top, std::uint32_t bottom);
  void Fill(const Area& area, std::uint32_t color);
  // Everything in the area counts as infinitely far again.
  void ClearDepth(const Area& area);

  // Fog applied per pixel by view depth: visibility(depth) of the surface's own colour, the
  // rest fog colour (0..255). Tabulated up to maxDepth; beyond it the last value holds.
  void SetFog(float r, float g, float b, const std::function<float(float)>& visibility, float maxDepth);
  void ClearFog() { _fogOn = false; }

  // Opaque: depth-tested and written. Blended: depth-tested, not written, mixed by alpha.
  // fogged: the vertex colours are the surface's own and the fog is laid over them per pixel.
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, bool blended, const Area& clip, bool fogged = false);

  static std::uint32_t Pack(int r, int g, int b, int a = 255);

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint32_t> _color;
  std::vector<float> _depth;

  static constexpr int FogSteps = 2048;
  bool _fogOn = false;
  float _fogColor[3] = {0, 0, 0};
  float _fogScale = 0;  // table index per unit of depth
  std::vector<float> _fog;
};

}  // namespace orvane::bench::cpu
