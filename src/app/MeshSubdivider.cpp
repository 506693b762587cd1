/*
 * Cuts the triangles of an indexed mesh into smaller ones by repeated halving. Subdivide reads the
 * index list three at a time and passes each usable triangle to Split, which calls itself on both
 * halves and appends the finished pieces to one shared list.
 */
#include "app/MeshSubdivider.h"

#include <glm/geometric.hpp>

namespace orvane::app {

using platform::Vector3;

namespace {
// Bounds the work on absurd sizes: 2^12 pieces per input triangle at most.
constexpr int MaxDepth = 12;

float LengthSquared(const Vector3& v) { return glm::dot(v, v); }
}  // namespace

// Lengths are compared squared, which saves the roots. With squared edges 16, 32 and 16 and a
// limit of 16, the cut through the middle of the 32 edge gives two pieces of 16, 8 and 8, and both
// are kept. At MaxDepth a piece is kept even if it is still too long.
void MeshSubdivider::Split(const Triangle& t, float maxEdgeSquared, std::vector<Triangle>& out, int depth) {
  const float ab = LengthSquared(t.b - t.a);
  const float bc = LengthSquared(t.c - t.b);
  const float ca = LengthSquared(t.a - t.c);
  if (depth >= MaxDepth || (ab <= maxEdgeSquared && bc <= maxEdgeSquared && ca <= maxEdgeSquared)) {
    out.push_back(t);
    return;
  }
  // Halve the longest edge; both halves keep the original winding.
  if (ab >= bc && ab >= ca) {
    const Vector3 m = (t.a + t.b) * 0.5f;
    Split({t.a, m, t.c}, maxEdgeSquared, out, depth + 1);
    Split({m, t.b, t.c}, maxEdgeSquared, out, depth + 1);
  } else if (bc >= ca) {
    const Vector3 m = (t.b + t.c) * 0.5f;
    Split({t.a, t.b, m}, maxEdgeSquared, out, depth + 1);
    Split({t.a, m, t.c}, maxEdgeSquared, out, depth + 1);
  } else {
    const Vector3 m = (t.c + t.a) * 0.5f;
    Split({t.a, t.b, m}, maxEdgeSquared, out, depth + 1);
    Split({m, t.b, t.c}, maxEdgeSquared, out, depth + 1);
  }
}

std::vector<MeshSubdivider::Triangle> MeshSubdivider::Subdivide(const platform::Mesh& mesh, float maxEdge) {
  std::vector<Triangle> out;
  out.reserve(mesh.triangleCount());
  // The -1 marks no limit, as a real squared limit cannot be negative.
  const float limit = maxEdge > 0 ? maxEdge * maxEdge : -1.0f;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    // A triangle pointing past the vertex list is skipped and the rest still come through.
    if (ia >= mesh.vertices.size() || ib >= mesh.vertices.size() || ic >= mesh.vertices.size()) continue;
    const Triangle t{mesh.vertices[ia], mesh.vertices[ib], mesh.vertices[ic]};
    if (limit < 0) {
      out.push_back(t);
    } else {
      Split(t, limit, out);
    }
  }
  return out;
}

}  // namespace orvane::app
