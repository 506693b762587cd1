#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// Triangles in the object's local space. Faces do not share vertices (flat shading: each
// vertex carries its face normal). For each triangle (a, b, c), cross(b - a, c - a) points along
// the outward normal, computed numerically on the coordinates.
struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace orvane::platform
