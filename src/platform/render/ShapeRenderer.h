#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace orvane::platform {

enum class ShapeKind { Polygon, Box, Cylinder, Sphere, Quad, Mesh };

// A solid the front end draws with its material, in the object's local space:
//   Polygon  a 2D outline (x, y) extruded along z from -depth/2 to +depth/2 (track pieces);
//   Box      centred, of the given size;
//   Cylinder its axis along z (a wheel seen from the side), depth long;
//   Sphere   centred;
//   Quad     in the z = 0 plane, facing -z (towards a camera looking along +z);
//   Mesh     triangles given as they are (several parts of one colour drawn as one renderer).
// mesh() gives flat-shaded triangles, rebuilt when the shape changes.
class ShapeRenderer : public Renderer {
 public:
  ShapeKind kind() const { return _kind; }

  // Either winding; a self-crossing outline gives undefined caps. Fewer than 3 points: nothing.
  void SetPolygon(std::vector<Vector2> outline, float depth);
  void SetBox(Vector3 size);
  void SetCylinder(float radius, float depth, int segments = 24);
  void SetSphere(float radius, int segments = 16);
  void SetQuad(Vector2 size);
  void SetMesh(Mesh mesh);

  const std::vector<Vector2>& outline() const { return _outline; }
  float depth() const { return _depth; }
  Vector3 boxSize() const { return _size; }
  Vector2 quadSize() const { return Vector2(_size.x, _size.y); }
  float radius() const { return _radius; }
  int segments() const { return _segments; }

  const Mesh& mesh() const;
  std::uint64_t shapeVersion() const { return _version; }
  // Appends the places of the mesh's vertices (in any order, some perhaps twice) to `out`. An
  // extruded outline gives its points at both faces without building the triangles, so a
  // question about where the shape reaches need not triangulate it.
  void AppendVertexPositions(std::vector<Vector3>& out) const;

  // Triangulates a simple polygon (either winding) by ear clipping: indices into `outline`,
  // counter-clockwise in x/y.
  static std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& outline);
  static Mesh BuildExtrusion(const std::vector<Vector2>& outline, float depth);
  // A box of the given size centred at `centre`, and an outline extruded between z - depth/2 and
  // z + depth/2, appended to `mesh` (for building Mesh shapes).
  static void AppendBox(Mesh& mesh, Vector3 centre, Vector3 size);
  static void AppendExtrusion(Mesh& mesh, const std::vector<Vector2>& outline, float depth, float z = 0.0f);

 private:
  void Changed();

  ShapeKind _kind = ShapeKind::Box;
  std::vector<Vector2> _outline;
  float _depth = 1.0f;
  Vector3 _size{1.0f, 1.0f, 1.0f};
  float _radius = 0.5f;
  int _segments = 24;
  std::uint64_t _version = 1;
  mutable std::uint64_t _builtVersion = 0;
  Mesh _given;
  mutable Mesh _mesh;
};

}  // namespace orvane::platform
