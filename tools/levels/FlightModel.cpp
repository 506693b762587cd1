/*
 * Steps a flight forward in time and answers questions about the resulting path. The path holds
 * the car's centre, one point per Step, so wheel heights are read by subtracting CentreHeight.
 */
#include "FlightModel.h"

#include <cmath>

namespace orvane::levels {

using platform::Vector2;

std::vector<Vector2> FlightModel::Path(Vector2 lip, float angleDegrees, float speed, float untilY) {
  const float a = angleDegrees * 3.14159265f / 180.0f;
  Vector2 p(lip.x, lip.y + CentreHeight);
  Vector2 v(speed * std::cos(a), speed * std::sin(a));
  std::vector<Vector2> path{p};
  // The cap ends the loop even if the car never gets down to untilY.
  for (int i = 0; i < 2000 && p.y - CentreHeight > untilY; ++i) {
    v.y -= Gravity * Step;
    v *= 1.0f / (1.0f + Step * Drag);
    p += v * Step;
    path.push_back(p);
  }
  return path;
}

float FlightModel::WheelYAt(const std::vector<Vector2>& path, float x) {
  if (path.empty()) return 0;
  if (x <= path.front().x) return path.front().y - CentreHeight;
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i].x >= x) {
      // The previous point lies left of x here, so the divisor is positive.
      const float t = (x - path[i - 1].x) / (path[i].x - path[i - 1].x);
      return path[i - 1].y + (path[i].y - path[i - 1].y) * t - CentreHeight;
    }
  }
  // A flight that ends before x reads as far below its last point, not as level with it.
  return path.back().y - CentreHeight - 100.0f;
}

float FlightModel::AirtimeTo(const std::vector<Vector2>& path, float y) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Only a falling step counts, so passing y on the way up is not a landing.
    if (path[i].y - CentreHeight <= y && path[i].y < path[i - 1].y) return static_cast<float>(i) * Step;
  }
  return static_cast<float>(path.size()) * Step;
}

}  // namespace orvane::levels
