#include "race/RoadSurface.h"

#include <algorithm>
#include <cmath>

namespace orvane {

using platform::Vector2;

std::vector<std::vector<Vector2>> RoadSurface::TopRuns(const std::vector<Vector2>& source) {
  std::vector<std::vector<Vector2>> runs;
  const std::size_t n = source.size();
  if (n < 3) return runs;
  std::vector<Vector2> outline = source;
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2& a = outline[i];
    const Vector2& b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(outline.begin(), outline.end());
  auto isTop = [&](std::size_t i) {
    const Vector2 e = outline[(i + 1) % n] - outline[i];
    const float len = std::sqrt(e.x * e.x + e.y * e.y);
    // Outward normal of a counter-clockwise edge is (e.y, -e.x); only its y matters.
    return len > 1e-6f && -e.x / len >= MinUpNormal;
  };
  // Start after an edge that is not road, so no run is split at index 0.
  std::size_t start = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (!isTop(i)) {
      start = (i + 1) % n;
      break;
    }
  }
  if (start == n) return runs;  // nothing but road: not a closed shape one could stand on
  std::vector<Vector2> run;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (start + k) % n;
    if (isTop(i)) {
      if (run.empty()) run.push_back(outline[i]);
      run.push_back(outline[(i + 1) % n]);
    } else if (!run.empty()) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) runs.push_back(std::move(run));
  // Counter-clockwise outlines run their top from right to left; the road reads left to right.
  for (auto& r : runs) std::reverse(r.begin(), r.end());
  return runs;
}

std::vector<Vector2> RoadSurface::Band(const std::vector<Vector2>& run, float lift, float height) {
  std::vector<Vector2> band;
  band.reserve(run.size() * 2);
  for (const Vector2& p : run) band.push_back(p + Vector2(0, lift));
  for (auto it = run.rbegin(); it != run.rend(); ++it) band.push_back(*it - Vector2(0, height));
  return band;
}

}  // namespace orvane
