#include <gtest/gtest.h>

#include "app/DepthRasterizer.h"

namespace orvane::app {
namespace {

using V = DepthRasterizer::Vertex;

V At(float x, float y, float invDepth = 1.0f, float a = 255) { return V{x, y, invDepth, 255, 0, 0, a}; }

TEST(DepthRasterizerTest, SharedEdgesAreDrawnOnceWithNoGaps) {
  // Half-transparent red over black: a pixel drawn twice comes out brighter, a missed one stays
  // black. Odd coordinates put the shared diagonal across pixel centres.
  DepthRasterizer r;
  r.Resize(40, 40);
  const DepthRasterizer::Area all{0, 0, 40, 40};
  r.Fill(all, DepthRasterizer::Pack(0, 0, 0));
  const V a = At(3.3f, 2.7f, 1, 128), b = At(36.6f, 5.1f, 1, 128), c = At(33.2f, 37.9f, 1, 128),
          d = At(1.9f, 31.4f, 1, 128);
  r.Triangle(a, b, c, true, all);
  r.Triangle(a, c, d, true, all);
  const std::uint32_t once = r.Pixel(20, 20);
  EXPECT_EQ((once >> 16) & 255, 128u);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t p = r.Pixel(x, y);
      EXPECT_TRUE(p == once || p == DepthRasterizer::Pack(0, 0, 0)) << x << "," << y;
    }
  }
  // Well inside the quad, nothing is missing.
  for (int y = 10; y < 28; ++y) {
    for (int x = 10; x < 28; ++x) EXPECT_EQ(r.Pixel(x, y), once) << x << "," << y;
  }
}

TEST(DepthRasterizerTest, NearerWinsWhateverTheOrderAndClipIsKept) {
  DepthRasterizer r;
  r.Resize(20, 20);
  const DepthRasterizer::Area all{0, 0, 20, 20};
  r.ClearDepth(all);
  const V nearA{0, 0, 0.5f, 0, 255, 0, 255}, nearB{20, 0, 0.5f, 0, 255, 0, 255}, nearC{0, 20, 0.5f, 0, 255, 0, 255};
  r.Triangle(nearA, nearB, nearC, false, all);
  r.Triangle(At(0, 0, 0.1f), At(20, 0, 0.1f), At(0, 20, 0.1f), false, all);  // farther, drawn later
  EXPECT_EQ(r.Pixel(3, 3), DepthRasterizer::Pack(0, 255, 0));

  r.Triangle(At(0, 0, 0.9f), At(20, 0, 0.9f), At(0, 20, 0.9f), false, {0, 0, 5, 5});
  EXPECT_EQ(r.Pixel(3, 3), DepthRasterizer::Pack(255, 0, 0));
  EXPECT_EQ(r.Pixel(6, 3), DepthRasterizer::Pack(0, 255, 0));  // outside the clip
  // Degenerate triangles draw nothing and do not fail.
  r.Triangle(At(1, 1), At(5, 5), At(9, 9), false, all);
  r.Triangle(At(1, 1), At(1, 1), At(1, 1), false, all);
}

}  // namespace
}  // namespace orvane::app
