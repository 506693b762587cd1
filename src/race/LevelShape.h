#pragma once

#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane {

// The geometry of a level piece in its own frame: what it collides with and what is drawn.
struct LevelShape {
  enum class Type { Box, Circle, Polygon, Chain };

  Type ShapeType = Type::Box;
  platform::Vector2 Size{1, 1};          // Box
  float Radius = 0.5f;                   // Circle
  std::vector<platform::Vector2> Points;  // Polygon corners or Chain points
  bool Loop = false;                     // Chain closes on itself
  float Thickness = 1.0f;                // how deep an open Chain is drawn below its line
  platform::Vector2 Offset{0, 0};        // Box and Circle centre
};

}  // namespace orvane
