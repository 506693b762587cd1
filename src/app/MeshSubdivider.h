#pragma once

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Mesh.h"

namespace orvane::app {

// The world is drawn back to front, one triangle at a time, with no depth buffer. Long thin
// triangles (a whole track top as two triangles) sort wrongly against small things near them,
// so they are cut until no edge is longer than a limit; small pieces sort well by their centres.
class MeshSubdivider {
 public:
  struct Triangle {
    platform::Vector3 a, b, c;
  };

  // Every triangle of the mesh, longest edges halved until each is at most maxEdge long
  // (maxEdge <= 0: as they are). Winding and so the outward side are kept.
  static std::vector<Triangle> Subdivide(const platform::Mesh& mesh, float maxEdge);
  static void Split(const Triangle& t, float maxEdgeSquared, std::vector<Triangle>& out, int depth = 0);
};

}  // namespace orvane::app
