/*
 * Builds flat-faced meshes for the shape chosen by a setter, or holds a mesh it was given. A
 * setter only stores the kind and its parameters and raises the version; mesh() rebuilds when that
 * version differs from the one it last built, so changing a field without Changed() leaves a stale
 * mesh. Polygons and cylinders share BuildExtrusion, which triangulates the outline for its caps.
 * The geometry relies on counter-clockwise outlines, so clockwise ones are reversed first.
 * AppendVertexPositions can often give corner positions without building any triangles.
 */
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvane::platform {

namespace {

constexpr float kPi = 3.14159265358979f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Positive for a counter-clockwise outline, negative for a clockwise one. The unit square (0,0),
// (1,0), (1,1), (0,1) sums to 2, halved to 1.
float SignedArea(const std::vector<Vector2>& p) {
  float area = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  return area * 0.5f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Cross(b - a, p - a);
  const float d2 = Cross(c - b, p - b);
  const float d3 = Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;  // counter-clockwise triangle, borders included
}

// The normal is stored as given, so callers must pass one that agrees with the order a, b, c.
void AddTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const Vector3& v : {a, b, c}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(normal);
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// A rectangle centred at c spanned by half-axes u and v; it faces along cross(u, v).
void AddFace(Mesh& mesh, Vector3 c, Vector3 u, Vector3 v) {
  const Vector3 n = glm::normalize(glm::cross(u, v));
  AddTriangle(mesh, c - u - v, c + u - v, c + u + v, n);
  AddTriangle(mesh, c - u - v, c + u + v, c - u + v, n);
}

// Points run counter-clockwise from +x, and the first isn't repeated at the end, because the code
// using an outline wraps round itself.
std::vector<Vector2> Circle(float radius, int segments) {
  std::vector<Vector2> out;
  const int n = std::max(3, segments);
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return out;
}

}  // namespace

// Cuts ears: a convex corner whose triangle holds no other point is emitted and removed until
// three points remain. For (0,0), (4,0), (1,1), (0,4), corner 0 is blocked by (1,1), corner 1
// gives 0, 1, 2, and the rest gives 0, 2, 3. Indices refer to the caller's outline, and a simple
// outline yields counter-clockwise triangles even if it was clockwise.
std::vector<std::uint32_t> ShapeRenderer::Triangulate(const std::vector<Vector2>& outline) {
  std::vector<std::uint32_t> out;
  const std::size_t n = outline.size();
  if (n < 3) return out;
  std::vector<std::uint32_t> ring(n);
  std::iota(ring.begin(), ring.end(), 0u);
  if (SignedArea(outline) < 0) std::reverse(ring.begin(), ring.end());

  const float scale = std::max(1e-6f, std::fabs(SignedArea(outline)));
  // Cross products grow with the square of the size, so the tolerance follows the area: 100 gives
  // 1e-5.
  const float eps = 1e-7f * scale;
  std::size_t guard = 0;
  while (ring.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const std::size_t ip = (i + ring.size() - 1) % ring.size();
      const std::size_t in = (i + 1) % ring.size();
      const Vector2 a = outline[ring[ip]];
      const Vector2 b = outline[ring[i]];
      const Vector2 c = outline[ring[in]];
      const float turn = Cross(b - a, c - b);
      if (std::fabs(turn) <= eps) {
        // A point on a straight run (or a doubled point) adds no area: drop it.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        break;
      }
      if (turn < 0) continue;  // reflex corner
      bool empty = true;
      for (std::size_t k = 0; k < ring.size() && empty; ++k) {
        if (k == ip || k == i || k == in) continue;
        const Vector2 p = outline[ring[k]];
        // Outline points that coincide with a corner, as where a path touches itself, don't block
        // the ear.
        if (p == a || p == b || p == c) continue;
        empty = !InTriangle(p, a, b, c);
      }
      if (!empty) continue;
      out.insert(out.end(), {ring[ip], ring[i], ring[in]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // Removal shifts the indices, so the scan starts over on the shorter ring.
      break;
    }
    if (!clipped) break;  // not a simple polygon: the rest is fanned below
  }
  // Normally three points are left, making one triangle; slivers within the tolerance are dropped.
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    const Vector2 a = outline[ring[0]];
    const Vector2 b = outline[ring[i]];
    const Vector2 c = outline[ring[i + 1]];
    if (std::fabs(Cross(b - a, c - a)) > eps) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
  }
  return out;
}

// The solid is centred on z = 0, so depth 2 spans -1 to 1, and the sign of depth is ignored. Zero
// depth leaves just the cap facing -z; fewer than three points give an empty mesh.
Mesh ShapeRenderer::BuildExtrusion(const std::vector<Vector2>& source, float depth) {
  Mesh mesh;
  if (source.size() < 3) return mesh;
  std::vector<Vector2> outline = source;
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const float h = std::fabs(depth) * 0.5f;
  const std::vector<std::uint32_t> caps = Triangulate(outline);
  for (std::size_t t = 0; t + 2 < caps.size(); t += 3) {
    const Vector2 a = outline[caps[t]];
    const Vector2 b = outline[caps[t + 1]];
    const Vector2 c = outline[caps[t + 2]];
    // Front cap faces -z: reversed order.
    AddTriangle(mesh, Vector3(a, -h), Vector3(c, -h), Vector3(b, -h), Vector3(0, 0, -1));
    if (h > 0) AddTriangle(mesh, Vector3(a, h), Vector3(b, h), Vector3(c, h), Vector3(0, 0, 1));
  }
  if (h <= 0) return mesh;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector2 p = outline[i];
    const Vector2 q = outline[(i + 1) % outline.size()];
    const Vector2 e = q - p;
    const float len = glm::length(e);
    // A doubled point makes an edge without length, which would divide by zero in the normal.
    if (len <= 0) continue;
    const Vector3 n(e.y / len, -e.x / len, 0.0f);  // right of a counter-clockwise edge = outside
    const Vector3 a(p, -h), b(q, -h), c(q, h), d(p, h);
    AddTriangle(mesh, a, b, c, n);
    AddTriangle(mesh, a, c, d, n);
  }
  return mesh;
}

void ShapeRenderer::AppendBox(Mesh& mesh, Vector3 centre, Vector3 size) {
  const Vector3 h = size * 0.5f;
  const Vector3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
  // Half-axes are ordered so cross(u, v) points out of the box: y, z gives +x, and swapping them
  // gives -x.
  AddFace(mesh, centre + x, y, z);
  AddFace(mesh, centre - x, z, y);
  AddFace(mesh, centre + y, z, x);
  AddFace(mesh, centre - y, x, z);
  AddFace(mesh, centre + z, x, y);
  AddFace(mesh, centre - z, y, x);
}

void ShapeRenderer::AppendExtrusion(Mesh& mesh, const std::vector<Vector2>& outline, float depth, float z) {
  const Mesh part = BuildExtrusion(outline, depth);
  // Part indices start at 0, so they are shifted past the vertices already present: behind a box's
  // 36, index 0 becomes 36.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const Vector3& v : part.vertices) mesh.vertices.push_back(v + Vector3(0, 0, z));
  mesh.normals.insert(mesh.normals.end(), part.normals.begin(), part.normals.end());
  for (const std::uint32_t i : part.indices) mesh.indices.push_back(base + i);
}

void ShapeRenderer::Changed() { ++_version; }

void ShapeRenderer::SetPolygon(std::vector<Vector2> outline, float depth) {
  _kind = ShapeKind::Polygon;
  _outline = std::move(outline);
  _depth = depth;
  Changed();
}

void ShapeRenderer::SetBox(Vector3 size) {
  _kind = ShapeKind::Box;
  _size = size;
  Changed();
}

void ShapeRenderer::SetCylinder(float radius, float depth, int segments) {
  _kind = ShapeKind::Cylinder;
  _radius = radius;
  _depth = depth;
  // Fewer than three sides would enclose no area.
  _segments = std::max(3, segments);
  Changed();
}

void ShapeRenderer::SetSphere(float radius, int segments) {
  _kind = ShapeKind::Sphere;
  _radius = radius;
  _segments = std::max(4, segments);
  Changed();
}

void ShapeRenderer::SetQuad(Vector2 size) {
  _kind = ShapeKind::Quad;
  _size = Vector3(size, 0.0f);
  Changed();
}

void ShapeRenderer::SetMesh(Mesh mesh) {
  _kind = ShapeKind::Mesh;
  _given = std::move(mesh);
  Changed();
}

namespace {

// An extrusion's side faces hold every point of the outline at both faces, and its caps no other
// point; too short, flat or collapsed outlines are left to the mesh itself.
bool AppendExtrusionPoints(const std::vector<Vector2>& outline, float depth, std::vector<Vector3>& out) {
  const float h = std::fabs(depth) * 0.5f;
  // Returning before anything is appended lets the caller fall back to the mesh without
  // duplicates.
  if (outline.size() < 3 || !(h > 0)) return false;
  if (std::all_of(outline.begin(), outline.end(), [&](Vector2 p) { return p == outline.front(); })) return false;
  for (const Vector2& p : outline) {
    out.emplace_back(p, -h);
    out.emplace_back(p, h);
  }
  return true;
}

}  // namespace

// Adds to out without clearing it. For extrusions and boxes the points come once per corner, not
// per triangle, so their order and count don't match mesh() indices or normals.
void ShapeRenderer::AppendVertexPositions(std::vector<Vector3>& out) const {
  switch (_kind) {
    case ShapeKind::Polygon:
      if (AppendExtrusionPoints(_outline, _depth, out)) return;
      break;
    case ShapeKind::Cylinder:
      if (AppendExtrusionPoints(Circle(_radius, _segments), _depth, out)) return;
      break;
    case ShapeKind::Box: {
      // Each face's corners are the centre's offsets by whole half sizes: exactly the eight.
      const Vector3 h = _size * 0.5f;
      for (const float x : {-h.x, h.x}) {
        for (const float y : {-h.y, h.y}) {
          for (const float z : {-h.z, h.z}) out.emplace_back(x, y, z);
        }
      }
      return;
    }
    case ShapeKind::Mesh:
      out.insert(out.end(), _given.vertices.begin(), _given.vertices.end());
      return;
    case ShapeKind::Quad:
    case ShapeKind::Sphere:
      break;
  }
  const std::vector<Vector3>& vertices = mesh().vertices;
  out.insert(out.end(), vertices.begin(), vertices.end());
}

// The reference is to the cached mesh, whose contents are replaced by the first call after a
// setter.
const Mesh& ShapeRenderer::mesh() const {
  if (_builtVersion == _version) return _mesh;
  _builtVersion = _version;
  _mesh = Mesh{};
  switch (_kind) {
    case ShapeKind::Polygon:
      _mesh = BuildExtrusion(_outline, _depth);
      break;
    case ShapeKind::Cylinder:
      _mesh = BuildExtrusion(Circle(_radius, _segments), _depth);
      break;
    case ShapeKind::Box:
      AppendBox(_mesh, Vector3(0.0f), _size);
      break;
    case ShapeKind::Mesh:
      _mesh = _given;
      break;
    case ShapeKind::Quad:
      // With y as the first half-axis and x as the second, the quad faces -z, like an extrusion's
      // front cap.
      AddFace(_mesh, Vector3(0.0f), Vector3(0, _size.y * 0.5f, 0), Vector3(_size.x * 0.5f, 0, 0));
      break;
    case ShapeKind::Sphere: {
      // 8 segments make 4 rings, running from the +y pole to the -y pole.
      const int rings = std::max(2, _segments / 2);
      const int around = _segments;
      auto point = [&](int ring, int seg) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(around);
        return Vector3(_radius * std::sin(theta) * std::cos(phi), _radius * std::cos(theta),
                       _radius * std::sin(theta) * std::sin(phi));
      };
      auto add = [&](Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len <= 0) return;  // collapsed at a pole
        n /= len;
        // The sphere is centred on the origin, so a + b + c points outward; a normal against it
        // means the winding is inward, and swapping b and c turns both.
        if (glm::dot(n, a + b + c) < 0) {
          std::swap(b, c);
          n = -n;
        }
        AddTriangle(_mesh, a, b, c, n);
      };
      for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < around; ++s) {
          const Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
          add(a, b, c);
          add(a, c, d);
        }
      }
      break;
    }
  }
  return _mesh;
}

}  // namespace orvane::platform
