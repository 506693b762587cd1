#pragma once

#include <vector>

#include "app/gl/UiBatch.h"

namespace orvane::render {

// A triangle in frame pixels, y down.
struct ScreenTriangle {
  Pixel a, b, c;
};

// The first row of `area` from which every row down to its bottom has all its pixel centres
// inside the triangles' union, with a margin that the rasterizer's snapping of the corners cannot
// cross; the row past the bottom when the bottom row itself is not wholly covered. Faces that
// share an edge join without a gap; faces that merely meet do not count as joined.
int CoveredFromRow(const std::vector<ScreenTriangle>& triangles, const PixelRect& area);

}  // namespace orvane::render
