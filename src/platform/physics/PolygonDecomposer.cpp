/*
 * Splits an outline into convex counter-clockwise pieces with a bounded corner count. Decompose
 * drives the helpers: the outline is cleaned, tested for crossing edges, turned counter-clockwise,
 * then either passed on as convex or ear-clipped and merged. The order matters, as later steps
 * assume that repeated corners are gone and the winding is known. Triangles and merged pieces are
 * held as corner indices into the cleaned outline, so shared edges match exactly, and become
 * points only at the end.
 */
#include "platform/physics/PolygonDecomposer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace orvane::platform {

namespace {

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Tolerances scale with the outline so centimetre pieces and 100 m tracks both clean up.
struct Tolerance {
  float distance;
  float area;
};

Tolerance ToleranceFor(std::span<const Vector2> points) {
  if (points.empty()) return {1e-6f, 1e-12f};
  Vector2 lo = points[0], hi = points[0];
  for (const Vector2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The 1e-3 floor keeps both tolerances above zero when the points nearly coincide. An extent of
  // 100 gives a distance of 1e-3 and an area of 1e-3; an extent of 1 gives 1e-5 and 1e-7.
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
  return {extent * 1e-5f, extent * extent * 1e-7f};
}

// True only when each segment's ends lie clearly on opposite sides of the other, so edges that
// merely touch or overlap along a line do not count.
bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, float eps) {
  const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

bool SelfIntersects(const std::vector<Vector2>& poly, float eps) {
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[(i + 1) % n];
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(a, b, poly[j], poly[(j + 1) % n], eps)) return true;
    }
  }
  return false;
}

// Expects a, b, c counter-clockwise. A point on an edge, or outside it by a cross product of at
// most eps, counts as inside.
bool InsideTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c, float eps) {
  return Cross(b - a, p - a) >= -eps && Cross(c - b, p - b) >= -eps && Cross(a - c, p - c) >= -eps;
}

bool IsConvexWith(const std::vector<Vector2>& poly, float eps) {
  const std::size_t n = poly.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[(i + 1) % n];
    const Vector2& c = poly[(i + 2) % n];
    if (Cross(b - a, c - b) < -eps) return false;
  }
  return true;
}

// Cuts one ear at a time off a counter-clockwise ring until three corners remain. Returns nothing
// if no corner can be cut, which Decompose reports as an error.
std::vector<std::vector<int>> EarClip(const std::vector<Vector2>& poly, float eps) {
  std::vector<int> ring(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<std::vector<int>> triangles;
  while (ring.size() > 3) {
    const std::size_t m = ring.size();
    bool clipped = false;
    for (std::size_t i = 0; i < m && !clipped; ++i) {
      const int ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
      const Vector2 &a = poly[ip], &b = poly[ic], &c = poly[in];
      const float turn = Cross(b - a, c - b);
      if (std::fabs(turn) <= eps) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));  // collinear corner: no area to keep
        clipped = true;
        break;
      }
      if (turn < 0) continue;  // reflex corner
      bool blocked = false;
      for (int k : ring) {
        if (k == ip || k == ic || k == in) continue;
        const Vector2& p = poly[k];
        // An outline that touches itself holds the same point under two indices; without this the
        // twin of a corner would block the ear.
        if (p == a || p == b || p == c) continue;
        if (InsideTriangle(p, a, b, c, eps)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.push_back({ip, ic, in});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return {};
  }
  if (ring.size() == 3) triangles.push_back(ring);
  return triangles;
}

// Joins neighbouring pieces across their shared edge while the result stays convex.
void MergePieces(std::vector<std::vector<int>>& pieces, const std::vector<Vector2>& poly, int maxVertices,
                 float eps) {
  std::vector<bool> alive(pieces.size(), true);
  bool merged = true;
  while (merged) {
    merged = false;
    // Neighbours that both run counter-clockwise walk their shared edge in opposite directions, so
    // the piece across edge a to b is found under b to a. The map is rebuilt after each merge
    // because the joined piece has other edges.
    std::map<std::pair<int, int>, std::size_t> owner;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      if (!alive[p]) continue;
      const auto& piece = pieces[p];
      for (std::size_t i = 0; i < piece.size(); ++i) owner[{piece[i], piece[(i + 1) % piece.size()]}] = p;
    }
    for (std::size_t p = 0; p < pieces.size() && !merged; ++p) {
      if (!alive[p]) continue;
      const auto& piece = pieces[p];
      for (std::size_t i = 0; i < piece.size() && !merged; ++i) {
        const int a = piece[i], b = piece[(i + 1) % piece.size()];
        auto found = owner.find({b, a});
        if (found == owner.end() || found->second == p || !alive[found->second]) continue;
        const auto& other = pieces[found->second];
        if (static_cast<int>(piece.size() + other.size()) - 2 > maxVertices) continue;
        // piece from b round to a, then other from a round to b without its two ends.
        std::vector<int> joined;
        // For pieces 0 1 2 and 0 2 3 the shared edge has a = 2 and b = 0: the first gives 0 1 2,
        // the second adds 3, and the result is 0 1 2 3.
        auto startB = std::find(piece.begin(), piece.end(), b);
        for (std::size_t k = 0; k < piece.size(); ++k) {
          joined.push_back(piece[(static_cast<std::size_t>(startB - piece.begin()) + k) % piece.size()]);
        }
        auto startA = std::find(other.begin(), other.end(), a);
        for (std::size_t k = 1; k + 1 < other.size(); ++k) {
          joined.push_back(other[(static_cast<std::size_t>(startA - other.begin()) + k) % other.size()]);
        }
        std::vector<Vector2> points;
        points.reserve(joined.size());
        for (int v : joined) points.push_back(poly[static_cast<std::size_t>(v)]);
        if (!IsConvexWith(points, eps)) continue;
        pieces[p] = std::move(joined);
        alive[found->second] = false;
        merged = true;
      }
    }
  }
  std::vector<std::vector<int>> kept;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (alive[p]) kept.push_back(std::move(pieces[p]));
  }
  pieces = std::move(kept);
}

// Fans a convex polygon out from corner 0, each fan starting at the corner where the last one
// ended, so the two share an edge. Ten corners with a limit of 8 give 0 to 7, then 0 7 8 9.
std::vector<std::vector<Vector2>> SplitConvex(const std::vector<Vector2>& poly, int maxVertices) {
  const int n = static_cast<int>(poly.size());
  if (n <= maxVertices) return {poly};
  std::vector<std::vector<Vector2>> pieces;
  for (int start = 1; start < n - 1; start += maxVertices - 2) {
    std::vector<Vector2> fan{poly[0]};
    for (int k = start; k <= std::min(start + maxVertices - 2, n - 1); ++k) fan.push_back(poly[static_cast<std::size_t>(k)]);
    if (fan.size() >= 3) pieces.push_back(std::move(fan));
  }
  return pieces;
}

}  // namespace

float PolygonDecomposer::SignedArea(std::span<const Vector2> polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vector2& a = polygon[i];
    const Vector2& b = polygon[(i + 1) % polygon.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice * 0.5);
}

bool PolygonDecomposer::IsConvex(std::span<const Vector2> ccwPolygon) {
  std::vector<Vector2> poly(ccwPolygon.begin(), ccwPolygon.end());
  return IsConvexWith(poly, ToleranceFor(ccwPolygon).area);
}

std::vector<Vector2> PolygonDecomposer::Clean(std::span<const Vector2> outline) {
  const Tolerance tol = ToleranceFor(outline);
  std::vector<Vector2> points;
  for (const Vector2& p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Measured from the last point kept, not the last one read, so a run of tiny steps still
    // leaves a corner once it adds up.
    if (!points.empty() && glm::distance(points.back(), p) <= tol.distance) continue;
    points.push_back(p);
  }
  while (points.size() > 1 && glm::distance(points.front(), points.back()) <= tol.distance) points.pop_back();
  // Collinear corners: repeat until stable, since removing one can expose another.
  bool changed = true;
  while (changed && points.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
      const Vector2& a = points[(i + points.size() - 1) % points.size()];
      const Vector2& b = points[i];
      const Vector2& c = points[(i + 1) % points.size()];
      // The dot product limits this to corners that go straight on; a spike that doubles back is
      // just as flat by area but stays.
      if (std::fabs(Cross(b - a, c - b)) <= tol.area && glm::dot(b - a, c - b) >= 0) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Looks at the same index again, which now holds the next corner. At index 0 the unsigned
        // value wraps round and the loop's increment brings it back to 0.
        --i;
      }
    }
  }
  return points;
}

// Sorts by x then y, builds the lower chain from left to right and the upper chain back again,
// dropping each point that leaves no clear left turn. Points on one line come out as fewer than 3
// corners, which Decompose treats as no hull.
std::vector<Vector2> PolygonDecomposer::ConvexHull(std::span<const Vector2> input) {
  std::vector<Vector2> points(input.begin(), input.end());
  std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  const float eps = ToleranceFor(points).area;
  std::vector<Vector2> hull(points.size() * 2);
  std::size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= eps) --k;
    hull[k++] = p;
  }
  // The last sorted point already ends the lower chain, so this walk starts one before it.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    const Vector2& p = points[i];
    while (k >= lower && Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= eps) --k;
    hull[k++] = p;
  }
  // The upper chain ends on the first point again, so that copy is cut off.
  hull.resize(k - 1);
  return hull;
}

PolygonDecomposer::Result PolygonDecomposer::Decompose(std::span<const Vector2> outline, int maxVertices) {
  Result result;
  maxVertices = std::max(3, maxVertices);
  std::vector<Vector2> poly = Clean(outline);
  if (poly.size() < 3) {
    result.error = "the outline has fewer than 3 distinct corners";
    return result;
  }
  const Tolerance tol = ToleranceFor(poly);
  // Must come before the area test: the bow tie (0,0) (1,1) (1,0) (0,1) has a signed area of 0 and
  // would be refused, yet its hull is a usable square.
  if (SelfIntersects(poly, tol.area)) {
    std::vector<Vector2> hull = ConvexHull(poly);
    if (hull.size() < 3) {
      result.error = "the outline crosses itself and has no usable hull";
      return result;
    }
    result.usedHull = true;
    result.pieces = SplitConvex(hull, maxVertices);
    return result;
  }
  const float area = SignedArea(poly);
  if (std::fabs(area) <= tol.area) {
    result.error = "the outline has no area";
    return result;
  }
  // The convexity test and the ear clipping both read a left turn as convex, so a clockwise
  // outline is flipped first.
  if (area < 0) std::reverse(poly.begin(), poly.end());
  if (IsConvexWith(poly, tol.area)) {
    result.pieces = SplitConvex(poly, maxVertices);
    return result;
  }
  std::vector<std::vector<int>> pieces = EarClip(poly, tol.area);
  if (pieces.empty()) {
    result.error = "the outline could not be triangulated";
    return result;
  }
  MergePieces(pieces, poly, maxVertices, tol.area);
  for (const auto& piece : pieces) {
    std::vector<Vector2> points;
    for (int v : piece) points.push_back(poly[static_cast<std::size_t>(v)]);
    result.pieces.push_back(std::move(points));
  }
  return result;
}

}  // namespace orvane::platform
