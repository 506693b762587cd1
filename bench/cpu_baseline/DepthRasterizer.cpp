/*
 * Draws gradients and depth-tested triangles into a colour buffer and a depth buffer of equal
 * size. Resize has to come first, since it allocates both. The depth buffer holds inverse view
 * depth, so zero is infinitely far and a larger value wins. A triangle is turned into plane
 * equations, cut into pixel rows and stepped across each row by adding constant slopes. Fog is
 * looked up per pixel in the table that SetFog fills.
 */
#include "DepthRasterizer.h"

#include <algorithm>
#include <cmath>

namespace orvane::bench::cpu {

namespace {

// Rounds to the nearest integer and limits to 0..255: 127.5 gives 128, and 300 gives 255.
int Channel(float v) { return v <= 0.0f ? 0 : (v >= 255.0f ? 255 : static_cast<int>(v + 0.5f)); }

struct Clamped {
  int x0, y0, x1, y1;  // half-open
};

// Intersects the area with the picture. An area at x = -10 and 30 wide becomes columns 0 to 20.
Clamped Clip(const DepthRasterizer::Area& a, int width, int height) {
  return Clamped{std::max(0, a.x), std::max(0, a.y), std::min(width, a.x + a.width), std::min(height, a.y + a.height)};
}

}  // namespace

// The masks wrap and do not limit, so 256 would turn into 0; computed colours pass through Channel
// first. Pack(255, 128, 0) gives 0xFFFF8000.
std::uint32_t DepthRasterizer::Pack(int r, int g, int b, int a) {
  return (static_cast<std::uint32_t>(a & 255) << 24) | (static_cast<std::uint32_t>(r & 255) << 16) |
         (static_cast<std::uint32_t>(g & 255) << 8) | static_cast<std::uint32_t>(b & 255);
}

void DepthRasterizer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // An unchanged size keeps the old pixels and depths. A new size starts from opaque black and
  // empty depth.
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  _color.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Pack(0, 0, 0));
  _depth.assign(_color.size(), 0.0f);
}

void DepthRasterizer::Fill(const Area& area, std::uint32_t color) { FillGradient(area, color, color); }

void DepthRasterizer::FillGradient(const Area& area, std::uint32_t top, std::uint32_t bottom) {
  const Clamped c = Clip(area, _width, _height);
  // Dividing by height - 1 lets the last row reach the bottom colour exactly: five rows get t = 0,
  // 0.25, 0.5, 0.75 and 1. The max avoids dividing by zero for a single row.
  const float span = static_cast<float>(std::max(1, area.height - 1));
  for (int y = c.y0; y < c.y1; ++y) {
    // Measured from the unclipped top, so cutting off part of the area does not shift the
    // gradient.
    const float t = static_cast<float>(y - area.y) / span;
    auto mix = [t](std::uint32_t a, std::uint32_t b, int shift) {
      const float x = static_cast<float>((a >> shift) & 255);
      const float z = static_cast<float>((b >> shift) & 255);
      return Channel(x + (z - x) * t);
    };
    const std::uint32_t color = Pack(mix(top, bottom, 16), mix(top, bottom, 8), mix(top, bottom, 0), 255);
    std::uint32_t* row = _color.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    std::fill(row + c.x0, row + c.x1, color);
  }
}

void DepthRasterizer::ClearDepth(const Area& area) {
  const Clamped c = Clip(area, _width, _height);
  for (int y = c.y0; y < c.y1; ++y) {
    float* row = _depth.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    std::fill(row + c.x0, row + c.x1, 0.0f);
  }
}

void DepthRasterizer::SetFog(float r, float g, float b, const std::function<float(float)>& visibility, float maxDepth) {
  _fogOn = true;
  _fogColor[0] = r;
  _fogColor[1] = g;
  _fogColor[2] = b;
  // Keeps the scale finite when maxDepth is zero or negative.
  maxDepth = std::max(maxDepth, 1e-3f);
  // With maxDepth = 100 the scale is 20.47 entries per unit, so the last entry, 2047, holds the
  // visibility at depth 100.
  _fogScale = static_cast<float>(FogSteps - 1) / maxDepth;
  _fog.resize(FogSteps);
  for (int i = 0; i < FogSteps; ++i) {
    _fog[static_cast<std::size_t>(i)] = std::clamp(visibility(static_cast<float>(i) / _fogScale), 0.0f, 1.0f);
  }
}

void DepthRasterizer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, bool blended, const Area& clip,
                               bool fogged) {
  // Fog applies only while it is switched on, which also ensures that the table has been filled
  // before it is read.
  fogged = fogged && _fogOn;
  // Twice the signed area. Either sign is accepted, so both windings are drawn.
  const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  // Written as a negation so that NaN coordinates are rejected along with triangles too thin to
  // divide by.
  if (!(std::abs(det) > 1e-6f)) return;
  const Clamped bounds = Clip(clip, _width, _height);

  // Every attribute is a plane over the screen: value = v0 + dx * (x - a.x) + dy * (y - a.y).
  auto gradient = [&](float va, float vb, float vc, float& dx, float& dy) {
    // Solves the plane through the three corner values. With a = (0,0), b = (10,0), c = (0,10) and
    // values 0, 50, 0, det is 100, dx is 5 and dy is 0.
    dx = ((vb - va) * (c.y - a.y) - (vc - va) * (b.y - a.y)) / det;
    dy = ((vc - va) * (b.x - a.x) - (vb - va) * (c.x - a.x)) / det;
  };
  float zdx, zdy, rdx, rdy, gdx, gdy, bdx, bdy, adx, ady;
  gradient(a.invDepth, b.invDepth, c.invDepth, zdx, zdy);
  gradient(a.r, b.r, c.r, rdx, rdy);
  gradient(a.g, b.g, c.g, gdx, gdy);
  gradient(a.b, b.b, c.b, bdx, bdy);
  gradient(a.a, b.a, c.a, adx, ady);
  const bool uniform = rdx == 0 && rdy == 0 && gdx == 0 && gdy == 0 && bdx == 0 && bdy == 0 && adx == 0 && ady == 0;
  const std::uint32_t flat = Pack(Channel(a.r), Channel(a.g), Channel(a.b), 255);

  // Rows and columns whose pixel centres lie inside; half-open spans keep shared edges
  // watertight (no pixel drawn twice, none missed).
  const Vertex* byY[3] = {&a, &b, &c};
  // Only pointers are sorted. The planes stay anchored at a, whichever corner is on top.
  std::sort(byY, byY + 3, [](const Vertex* p, const Vertex* q) { return p->y < q->y; });
  const Vertex& top = *byY[0];
  const Vertex& mid = *byY[1];
  const Vertex& low = *byY[2];
  // Picks the first row whose centre is at or below the top corner. From 2.5 to 5.5 this gives
  // rows 2, 3 and 4: centre 2.5 is in, centre 5.5 is left to the neighbour.
  const int yStart = std::max(bounds.y0, static_cast<int>(std::ceil(top.y - 0.5f)));
  const int yEnd = std::min(bounds.y1, static_cast<int>(std::ceil(low.y - 0.5f)));
  auto edgeX = [](const Vertex& p, const Vertex& q, float y) { return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y); };

  for (int y = yStart; y < yEnd; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float xLong = edgeX(top, low, yc);
    // The row limits keep yc at or below top and above low, so the edge chosen here always has
    // some height and edgeX never divides by zero, even with a flat top or bottom.
    const float xShort = yc < mid.y ? edgeX(top, mid, yc) : edgeX(mid, low, yc);
    // The long edge may lie on either side, so left and right are settled per row.
    const float xl = std::min(xLong, xShort);
    const float xr = std::max(xLong, xShort);
    const int xStart = std::max(bounds.x0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int xEnd = std::min(bounds.x1, static_cast<int>(std::ceil(xr - 0.5f)));
    if (xStart >= xEnd) continue;

    // Offset from a to the first pixel centre actually drawn, taken after clipping so that the
    // stepped values start out right.
    const float ox = static_cast<float>(xStart) + 0.5f - a.x;
    const float oy = yc - a.y;
    float z = a.invDepth + zdx * ox + zdy * oy;
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    std::uint32_t* color = _color.data() + rowStart;
    float* depth = _depth.data() + rowStart;

    if (fogged) {
      float r = a.r + rdx * ox + rdy * oy;
      float g = a.g + gdx * ox + gdy * oy;
      float bl = a.b + bdx * ox + bdy * oy;
      float al = a.a + adx * ox + ady * oy;
      const float* table = _fog.data();
      for (int x = xStart; x < xEnd; ++x, z += zdx, r += rdx, g += gdx, bl += bdx, al += adx) {
        // Strictly nearer wins, so at equal depth the pixel drawn first stays. Stored depths start
        // at 0 and only grow, so z is positive here and the division below is valid.
        if (!(z > depth[x])) continue;
        const float d = 1.0f / z;
        const float slot = d * _fogScale;
        // Compared as a float before the cast, because a tiny z gives a slot too large for an int.
        const int index = slot >= static_cast<float>(FogSteps - 1) ? FogSteps - 1 : static_cast<int>(slot);
        const float v = table[index];
        // Visibility 1 keeps the surface colour and 0 gives pure fog: 200 over fog 100 at 0.25
        // becomes 125.
        const float fr = _fogColor[0] + (r - _fogColor[0]) * v;
        const float fg = _fogColor[1] + (g - _fogColor[1]) * v;
        const float fb = _fogColor[2] + (bl - _fogColor[2]) * v;
        if (!blended) {
          depth[x] = z;
          color[x] = Pack(Channel(fr), Channel(fg), Channel(fb), 255);
          continue;
        }
        // Fog is already in the colour, so alpha mixes the fogged surface with what is behind it.
        const float k = std::clamp(al, 0.0f, 255.0f) / 255.0f;
        const std::uint32_t dst = color[x];
        const float dr = static_cast<float>((dst >> 16) & 255);
        const float dg = static_cast<float>((dst >> 8) & 255);
        const float db = static_cast<float>(dst & 255);
        color[x] = Pack(Channel(dr + (fr - dr) * k), Channel(dg + (fg - dg) * k), Channel(db + (fb - db) * k), 255);
      }
      continue;
    }
    // With one colour throughout, only depth has to be stepped.
    if (uniform && !blended) {
      for (int x = xStart; x < xEnd; ++x, z += zdx) {
        if (z > depth[x]) {
          depth[x] = z;
          color[x] = flat;
        }
      }
      continue;
    }
    float r = a.r + rdx * ox + rdy * oy;
    float g = a.g + gdx * ox + gdy * oy;
    float bl = a.b + bdx * ox + bdy * oy;
    float al = a.a + adx * ox + ady * oy;
    for (int x = xStart; x < xEnd; ++x, z += zdx, r += rdx, g += gdx, bl += bdx, al += adx) {
      if (!(z > depth[x])) continue;
      if (!blended) {
        depth[x] = z;
        color[x] = Pack(Channel(r), Channel(g), Channel(bl), 255);
        continue;
      }
      // Alpha 51 gives k = 0.2, so 200 over 100 becomes 120. The stored depth is left alone, so
      // later surfaces behind this one can still be drawn.
      const float k = std::clamp(al, 0.0f, 255.0f) / 255.0f;
      const std::uint32_t d = color[x];
      const float dr = static_cast<float>((d >> 16) & 255);
      const float dg = static_cast<float>((d >> 8) & 255);
      const float db = static_cast<float>(d & 255);
      color[x] = Pack(Channel(dr + (r - dr) * k), Channel(dg + (g - dg) * k), Channel(db + (bl - db) * k), 255);
    }
  }
}

}  // namespace orvane::bench::cpu
