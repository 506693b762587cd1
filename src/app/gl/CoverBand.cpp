#include "app/gl/CoverBand.h"

#include <algorithm>

namespace orvane::render {

namespace {

// Far beyond the 1/256 pixel a GPU snaps corners to, far below a pixel.
constexpr float Margin = 1.0f / 64.0f;

// Where a line crosses a face: from x0 to x1, and the edges (upper corner first) it crosses there.
struct Span {
  float x0, x1;
  Pixel from[2], to[2];
};

bool SameEdge(const Pixel (&a)[2], const Pixel (&b)[2]) {
  return a[0].x == b[0].x && a[0].y == b[0].y && a[1].x == b[1].x && a[1].y == b[1].y;
}

// Where the horizontal line at y crosses the triangle. Each edge is taken from its upper corner
// down, so two faces sharing an edge find the very same crossing.
bool SpanAt(const ScreenTriangle& t, float y, Span& span) {
  const Pixel corners[3] = {t.a, t.b, t.c};
  float xs[2] = {0, 0};
  Pixel edges[2][2];
  int found = 0;
  for (int i = 0; i < 3; ++i) {
    Pixel u = corners[i];
    Pixel v = corners[(i + 1) % 3];
    if (u.y > v.y) std::swap(u, v);
    if (!(y >= u.y && y < v.y)) continue;
    if (found == 2) return false;
    edges[found][0] = u;
    edges[found][1] = v;
    xs[found++] = u.x + (y - u.y) * (v.x - u.x) / (v.y - u.y);
  }
  if (found != 2) return false;
  const int l = xs[0] <= xs[1] ? 0 : 1;
  span = Span{xs[l], xs[1 - l], {edges[l][0], edges[l][1]}, {edges[1 - l][0], edges[1 - l][1]}};
  return span.x1 > span.x0;
}

// Whether a span carries on from the one before: it starts clearly inside what that covered, or
// on the very edge where that one ends (two faces sharing an edge leave no pixel between them).
bool Joins(const Span* before, const Span& s, float reach) {
  return s.x0 <= reach - Margin || (before && s.x0 == reach && SameEdge(s.from, before->to));
}

// The faces whose spans carry the cover across [left, right] on the line at y, in order, each
// joining the one before and reaching further; false when they leave a gap.
bool SimpleChain(const std::vector<std::size_t>& active, const std::vector<ScreenTriangle>& triangles, float y,
                 float left, float right, std::vector<Span>& spans, std::vector<std::pair<float, std::size_t>>& starts,
                 std::vector<std::size_t>& chain) {
  starts.clear();
  chain.clear();
  spans.resize(active.size());
  for (std::size_t i = 0; i < active.size(); ++i) {
    if (SpanAt(triangles[active[i]], y, spans[i])) starts.emplace_back(spans[i].x0, i);
  }
  std::sort(starts.begin(), starts.end());
  float reach = left - Margin;
  const Span* before = nullptr;
  for (const auto& entry : starts) {
    const Span& s = spans[entry.second];
    if (s.x1 <= reach) continue;
    if (!Joins(before, s, reach)) {
      // Merely meeting the reach, a face of another piece leaves it to one that shares the edge.
      if (s.x0 > reach) return false;
      continue;
    }
    before = &s;
    chain.push_back(active[entry.second]);
    reach = s.x1;
    if (reach >= right + Margin) return true;
  }
  return false;
}

// Whether the same faces, in the same order, still carry the cover across on the line at y.
bool ChainHolds(const std::vector<std::size_t>& chain, const std::vector<ScreenTriangle>& triangles, float y,
                float left, float right) {
  float reach = left - Margin;
  Span before{};
  bool started = false;
  for (std::size_t face : chain) {
    Span s{};
    if (!SpanAt(triangles[face], y, s)) return false;
    // Each join is checked against the face before, not the furthest reach so far: every
    // condition is then straight in y, so holding at two lines it holds between them.
    if (!Joins(started ? &before : nullptr, s, reach)) return false;
    started = true;
    before = s;
    reach = s.x1;
  }
  return started && reach >= right + Margin;
}

}  // namespace

int CoveredFromRow(const std::vector<ScreenTriangle>& triangles, const PixelRect& area) {
  const int bottom = area.y + area.height;
  if (triangles.empty() || area.width <= 0 || area.height <= 0) return bottom;
  const auto areaTop = static_cast<float>(area.y);
  const auto areaBottom = static_cast<float>(bottom);
  std::vector<float> top(triangles.size()), low(triangles.size());
  std::vector<float> levels{areaTop, areaBottom};
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const ScreenTriangle& t = triangles[i];
    top[i] = std::min({t.a.y, t.b.y, t.c.y});
    low[i] = std::max({t.a.y, t.b.y, t.c.y});
    for (float y : {t.a.y, t.b.y, t.c.y}) {
      if (y > areaTop && y < areaBottom) levels.push_back(y);
    }
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const float left = static_cast<float>(area.x) + 0.5f;
  const float right = static_cast<float>(area.x + area.width) - 0.5f;
  // Each row is looked at on two lines, just above and just below its centre, so an edge the
  // snapping could move over the centre is caught: line k belongs to row k / 2.
  const long lines = 2L * area.height;
  auto lineY = [&](long k) {
    return areaTop + static_cast<float>(k / 2) + 0.5f + (k % 2 == 0 ? -Margin : Margin);
  };
  auto firstLineFrom = [&](float y) {
    long lo = 0, hi = lines;
    while (lo < hi) {
      const long mid = (lo + hi) / 2;
      if (lineY(mid) < y) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  };
  std::vector<std::size_t> active;
  std::vector<std::pair<float, std::size_t>> starts;
  std::vector<std::size_t> chain;
  std::vector<Span> chainSpans;
  // The lowest uncovered line of lines [from, to], or -1. Between two corner heights the same
  // faces cross every line and each edge is straight, so where the same chain of faces covers
  // the first and the last line it covers every line between; else the lines are halved.
  auto gap = [&](auto&& self, long from, long to) -> long {
    if (to - from < 2) {
      for (long k = to; k >= from; --k) {
        if (!SimpleChain(active, triangles, lineY(k), left, right, chainSpans, starts, chain)) return k;
      }
      return -1;
    }
    if (SimpleChain(active, triangles, lineY(to), left, right, chainSpans, starts, chain) &&
        ChainHolds(chain, triangles, lineY(from), left, right)) {
      return -1;
    }
    const long mid = (from + to) / 2;
    const long below = self(self, mid + 1, to);
    return below >= 0 ? below : self(self, from, mid);
  };
  // Up from the bottom, one band between corner heights at a time.
  for (std::size_t band = levels.size() - 1; band > 0; --band) {
    const float y0 = levels[band - 1];
    const float y1 = levels[band];
    const long from = firstLineFrom(y0);
    const long to = firstLineFrom(y1) - 1;
    if (to < from) continue;
    active.clear();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
      if (top[i] < y1 && low[i] > y0) active.push_back(i);
    }
    const long uncovered = gap(gap, from, to);
    if (uncovered >= 0) return area.y + static_cast<int>(uncovered / 2) + 1;
  }
  return area.y;
}

}  // namespace orvane::render
