/*
 * Rectangle arithmetic that tolerates negative sizes: the edge functions sort the two sides, and
 * the tests and the intersection are built on those edges, so a flipped rectangle behaves like its
 * upright twin.
 */
#pragma once

#include <algorithm>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // With x 10 and width -4 the edges are 6 and 10.
  float xMin() const { return std::min(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float xMax() const { return std::max(x, x + width); }
  float yMax() const { return std::max(y, y + height); }

  // Edges included, so a tap exactly on a border still counts.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  // Strict comparisons: rectangles that only share an edge do not overlap.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  Rect Intersect(const Rect& o) const {
    const Vector2 lo(std::max(xMin(), o.xMin()), std::max(yMin(), o.yMin()));
    // Keeps the size from going negative when the two lie apart: spans 0 to 10 and 20 to 30 give
    // an empty span at 20.
    const Vector2 hi(std::max(lo.x, std::min(xMax(), o.xMax())), std::max(lo.y, std::min(yMax(), o.yMax())));
    return MinMax(lo, hi);
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace orvane::platform
