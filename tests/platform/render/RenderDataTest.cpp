/*
 * Checks the data behind rendering: fog and material values, the meshes built for shapes, and the
 * life of particles. The mesh tests build a shape, then measure it through one helper that sums
 * the area facing a direction and checks the winding of the triangles it visits. The particle
 * tests share a fixture that emits nothing by itself, so a test sets up its emission, calls Play
 * or Emit, and steps time by hand with Advance. Expected counts and areas are small enough to work
 * out on paper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShapeRenderer.h"

namespace orvane::platform {
namespace {

TEST(RenderSettings, FogVisibilityFollowsItsMode) {
  RenderSettings settings;
  EXPECT_FLOAT_EQ(settings.FogVisibility(100), 1.0f);  // fog off
  settings.SetFog(true);
  settings.SetFogDensity(0.04f);
  EXPECT_NEAR(settings.FogVisibility(10), std::exp(-0.16f), 1e-6f);  // squared: e^-(0.4^2)
  settings.SetFogMode(FogMode::Exponential);
  EXPECT_NEAR(settings.FogVisibility(10), std::exp(-0.4f), 1e-6f);
  settings.SetFogMode(FogMode::Linear);
  settings.SetFogStartDistance(10);
  settings.SetFogEndDistance(30);
  EXPECT_FLOAT_EQ(settings.FogVisibility(5), 1.0f);
  // Linear fog falls from 1 at the start distance to 0 at the end distance: (30 - 20) / (30 - 10)
  // = 0.5. Distances outside that span are held at 1 or 0.
  EXPECT_FLOAT_EQ(settings.FogVisibility(20), 0.5f);
  EXPECT_FLOAT_EQ(settings.FogVisibility(40), 0.0f);
  settings.SetFogColor(Color{0, 0, 1, 1});
  // Half visibility mixes red and blue evenly. Alpha must stay that of the surface: mixing it with
  // the fog's alpha of 1 would give 0.75.
  const Color seen = settings.ApplyFog(Color{1, 0, 0, 0.5f}, 20);
  EXPECT_FLOAT_EQ(seen.r, 0.5f);
  EXPECT_FLOAT_EQ(seen.b, 0.5f);
  EXPECT_FLOAT_EQ(seen.a, 0.5f);
}

TEST(Material, SharedPropertiesByName) {
  auto road = Material::Create(Color{0.2f, 0.3f, 0.4f, 1});
  EXPECT_EQ(road->GetColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_EQ(road->emissionColor(), Color::Black());
  road->SetColor("_EmissionColor", Color{1, 0, 0, 1});
  EXPECT_EQ(road->emissionColor(), (Color{1, 0, 0, 1}));
  road->SetTexture("_MainTex", "sky-gradient-2");
  EXPECT_EQ(road->mainTexture(), "sky-gradient-2");
  // A texture name that was never set reads as an empty string.
  EXPECT_EQ(road->GetTexture("_Other"), "");
}

// Sums the area of the triangles whose normal lies within about 2.6 degrees of `facing`, which
// must have unit length. The winding check covers every triangle, including those facing
// elsewhere, and a triangle without area fails it because its cross product is zero.
float MeshArea(const Mesh& mesh, Vector3 facing) {
  float area = 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[t]];
    const Vector3 b = mesh.vertices[mesh.indices[t + 1]];
    const Vector3 c = mesh.vertices[mesh.indices[t + 2]];
    const Vector3 n = glm::cross(b - a, c - a);
    // Winding agrees with the stored normal everywhere.
    EXPECT_GT(glm::dot(n, mesh.normals[mesh.indices[t]]), 0.0f);
    // The cross product is as long as the parallelogram on the two edges, twice the triangle's
    // area.
    if (glm::dot(glm::normalize(n), facing) > 0.999f) area += glm::length(n) * 0.5f;
  }
  return area;
}

TEST(ShapeRenderer, ConcaveOutlinesExtrudeWithClosedCapsInEitherWinding) {
  // An L: 3 x 3 with the top-right 2 x 2 missing; area 5.
  const std::vector<Vector2> l{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  for (bool reversed : {false, true}) {
    std::vector<Vector2> outline = l;
    // The same outline walked the other way must give the same outward-facing solid, so callers
    // need not care about point order.
    if (reversed) std::reverse(outline.begin(), outline.end());
    Runtime runtime;
    auto& shape = runtime.CreateObject("Piece")->AddComponent<ShapeRenderer>();
    shape.SetPolygon(outline, 2.0f);
    const Mesh& mesh = shape.mesh();
    EXPECT_NEAR(MeshArea(mesh, {0, 0, -1}), 5.0f, 1e-4f);  // front cap
    EXPECT_NEAR(MeshArea(mesh, {0, 0, 1}), 5.0f, 1e-4f);   // back cap
    EXPECT_NEAR(MeshArea(mesh, {-1, 0, 0}), 3 * 2.0f, 1e-4f);  // left side, 3 tall, 2 deep
    // Six points make 6 - 2 = 4 triangles for each of the two caps, and each of the six sides
    // takes two more, 20 in all.
    EXPECT_EQ(mesh.triangleCount(), 4u * 2 + 6u * 2);
    // A depth of 2 is centred on z = 0, so the corners lie at -1 and 1 with nothing between.
    for (const Vector3& v : mesh.vertices) EXPECT_NEAR(std::fabs(v.z), 1.0f, 1e-6f);
  }
}

TEST(ShapeRenderer, TriangulationCopesWithStraightRunsAndDegenerateInput) {
  // A square with an extra point in the middle of its bottom edge.
  const auto square = ShapeRenderer::Triangulate({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  // Five points still give 5 - 2 = 3 triangles of three indices each: the point on the straight
  // edge is kept as a corner, not dropped.
  EXPECT_EQ(square.size(), 3u * 3);
  EXPECT_TRUE(ShapeRenderer::Triangulate({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(ShapeRenderer::BuildExtrusion({}, 1.0f).vertices.empty());
}

// The places handed out without triangulating are exactly the mesh's, for every kind of shape,
// including outlines whose mesh is short of their points.
TEST(ShapeRenderer, VertexPositionsAreThoseOfTheMesh) {
  // Each entry sets up one shape on a fresh renderer. The list mixes ordinary shapes with repeated
  // points, zero sizes and negative depth, where the set of corners that reaches the mesh is
  // easiest to get wrong.
  const std::vector<std::function<void(ShapeRenderer&)>> shapes = {
      [](ShapeRenderer& r) { r.SetPolygon({{-3, 1}, {4, -2}, {5, 6}, {0, 2}}, 2.0f); },
      [](ShapeRenderer& r) { r.SetPolygon({{5, 6}, {4, -2}, {-3, 1}}, -1.5f); },  // clockwise, negative depth
      [](ShapeRenderer& r) { r.SetPolygon({{0, 0}, {0, 0}, {1, -1}, {1, -1}, {2, 3}}, 1.0f); },
      [](ShapeRenderer& r) { r.SetPolygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 1.0f); },  // concave
      [](ShapeRenderer& r) { r.SetPolygon({{0, -9}, {2, -1}, {4, 3}}, 1.0f); },  // on one line: no caps
      [](ShapeRenderer& r) { r.SetPolygon({{0, -9}, {1, 0}, {3, 2}}, 0.0f); },   // flat: caps only
      [](ShapeRenderer& r) { r.SetPolygon({{1, -7}, {1, -7}, {1, -7}}, 1.0f); },  // one point: nothing
      [](ShapeRenderer& r) { r.SetPolygon({{0, -8}, {1, 0}}, 1.0f); },          // too short: nothing
      [](ShapeRenderer& r) { r.SetBox(Vector3(2, 3, 4)); },
      [](ShapeRenderer& r) { r.SetBox(Vector3(0.3f, 0, 1.7f)); },
      [](ShapeRenderer& r) { r.SetCylinder(1.5f, 0.5f, 7); },
      [](ShapeRenderer& r) { r.SetCylinder(1.5f, 0.0f, 7); },
      [](ShapeRenderer& r) { r.SetSphere(2.0f, 9); },
      [](ShapeRenderer& r) { r.SetQuad(Vector2(2, 5)); },
      [](ShapeRenderer& r) {
        Mesh mesh;
        ShapeRenderer::AppendBox(mesh, Vector3(1, 2, 3), Vector3(0.5f, 0.25f, 2));
        ShapeRenderer::AppendExtrusion(mesh, {{0, 0}, {1, 0}, {0, 1}}, 0.5f, -1.0f);
        r.SetMesh(std::move(mesh));
      },
  };
  // Reduces a list of positions to its distinct places, so the comparison ignores order and how
  // often a corner is repeated. The argument is a copy, so the mesh itself is not reordered.
  auto sorted = [](std::vector<Vector3> points) {
    std::sort(points.begin(), points.end(), [](const Vector3& a, const Vector3& b) {
      return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    // unique only removes equal neighbours, so the sort has to come first.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    Runtime runtime;
    auto& shape = runtime.CreateObject("Piece")->AddComponent<ShapeRenderer>();
    shapes[i](shape);
    std::vector<Vector3> quick;
    // Asked for before this test calls mesh(), so the positions do not depend on an earlier
    // request for the mesh. The comparison below is exact, which means both paths must compute
    // coordinates to the same bits, apart from the sign of zero.
    shape.AppendVertexPositions(quick);
    EXPECT_EQ(sorted(quick), sorted(shape.mesh().vertices)) << "shape " << i;
  }
}

TEST(ShapeRenderer, BoxesAndQuadsFaceOutward) {
  Runtime runtime;
  auto& shape = runtime.CreateObject("Box")->AddComponent<ShapeRenderer>();
  shape.SetBox({2, 4, 6});
  EXPECT_EQ(shape.mesh().triangleCount(), 12u);
  // The front is width by height, 2 * 4 = 8, and the right side is height by depth, 4 * 6 = 24.
  EXPECT_NEAR(MeshArea(shape.mesh(), {0, 0, -1}), 8.0f, 1e-5f);
  EXPECT_NEAR(MeshArea(shape.mesh(), {1, 0, 0}), 24.0f, 1e-5f);
  // Changing the shape must change the version, which lets a holder of the old mesh notice that it
  // is out of date.
  const auto version = shape.shapeVersion();
  shape.SetQuad({2, 3});
  EXPECT_NE(shape.shapeVersion(), version);
  EXPECT_NEAR(MeshArea(shape.mesh(), {0, 0, -1}), 6.0f, 1e-5f);
  shape.SetSphere(1.0f, 16);
  EXPECT_GT(shape.mesh().triangleCount(), 100u);
  MeshArea(shape.mesh(), {0, 0, 1});  // checks the winding
}

// Parts joined into one mesh keep their own places and face outward like the shapes they copy.
TEST(ShapeRenderer, MeshShapesJoinPartsWhereTheyArePut) {
  Mesh mesh;
  ShapeRenderer::AppendBox(mesh, {5, 0, 0}, {2, 4, 6});
  // The last argument is the centre in z, so a depth of 2 around -4 fills z from -5 to -3. The box
  // fills x from 4 to 6, y from -2 to 2 and z from -3 to 3, so the parts do not overlap and their
  // areas simply add up.
  ShapeRenderer::AppendExtrusion(mesh, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 2.0f, -4.0f);
  Runtime runtime;
  auto& shape = runtime.CreateObject("Parts")->AddComponent<ShapeRenderer>();
  const auto version = shape.shapeVersion();
  shape.SetMesh(mesh);
  EXPECT_NE(shape.shapeVersion(), version);
  EXPECT_EQ(shape.kind(), ShapeKind::Mesh);
  EXPECT_EQ(shape.mesh().triangleCount(), 12u + 4u * 2 + 6u * 2);
  EXPECT_NEAR(MeshArea(shape.mesh(), {0, 0, -1}), 8.0f + 5.0f, 1e-4f);            // box front and the L's
  EXPECT_NEAR(MeshArea(shape.mesh(), {1, 0, 0}), 24.0f + (1 + 2) * 2.0f, 1e-4f);  // and the L's two right sides
  // Starting from reversed extremes makes the first vertex replace both bounds.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : shape.mesh().vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  EXPECT_EQ(lo, Vector3(0, -2, -5));  // the L's front at z = -5
  EXPECT_EQ(hi, Vector3(6, 3, 3));    // the box's far corner
}

// Gives each test a system with no steady emission and a lifetime of one second. With playOnAwake
// off, nothing starts until the test asks for it, so the counts depend on the test's own settings
// alone.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    object = runtime.CreateObject("Effect");
    system = &object->AddComponent<ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().startLifetime = 1.0f;
    system->emission().rateOverTime = 0.0f;
  }
  // Advances in fixed steps that cover at least `seconds`, give or take the margin. The margin of
  // 1e-6 keeps a running sum that ends a hair below the target from causing one step too many.
  void Run(float seconds, float step = 0.02f) {
    for (float t = 0; t < seconds - 1e-6f; t += step) system->Advance(step);
  }
  Runtime runtime;
  GameObject* object = nullptr;
  ParticleSystem* system = nullptr;
};

TEST_F(Particles, RateAndBurstsEmitTheirCounts) {
  system->emission().rateOverTime = 10.0f;
  system->emission().bursts = {ParticleBurst{0.0f, 30}, ParticleBurst{0.5f, 5, 2, 0.1f}};
  // Outlives the run, so the particle count equals the number emitted: 10 from the rate, 30 from
  // the first burst and two rounds of 5 from the second.
  system->main().startLifetime = 100.0f;
  system->main().duration = 1.0f;
  system->Play();
  Run(1.0f);
  EXPECT_EQ(system->particleCount(), 10 + 30 + 5 * 2);
  EXPECT_TRUE(system->isEmitting());  // looping
}

TEST_F(Particles, NonLoopingSystemsStopAfterTheirLastParticle) {
  system->main().looping = false;
  system->main().duration = 0.5f;
  system->emission().bursts = {ParticleBurst{0.0f, 4}};
  system->Play();
  system->Advance(0.02f);
  EXPECT_EQ(system->particleCount(), 4);
  // Brings the time to about 0.62 s, past the duration of 0.5 but short of the one-second
  // lifetime. The next run reaches about 1.12 s, when the last particle has died and the system
  // counts as stopped.
  Run(0.6f);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying());  // particles still alive
  Run(0.5f);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_TRUE(system->isStopped());
}

TEST_F(Particles, StopLetsParticlesDieOrClearsThem) {
  system->emission().bursts = {ParticleBurst{0.0f, 10}};
  system->Play();
  system->Advance(0.02f);
  system->Stop();
  EXPECT_FALSE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 10);
  Run(0.5f);
  EXPECT_EQ(system->particleCount(), 10);  // alive, not renewed
  Run(0.6f);
  EXPECT_EQ(system->particleCount(), 0);

  system->Play();
  system->Advance(0.02f);
  // This mode empties the system at once, with no Advance needed.
  system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(Particles, PlayAndStopReachChildrenAndDeactivationClears) {
  GameObject* child = runtime.CreateObject("Sparks", object);
  auto& sparks = child->AddComponent<ParticleSystem>();
  sparks.main().playOnAwake = false;
  system->Play();
  EXPECT_TRUE(sparks.isPlaying());
  system->Stop();
  EXPECT_FALSE(sparks.isPlaying());
  // Passing false limits the call to this system, while the plain Play and Stop above also reach
  // the child.
  system->Play(false);
  EXPECT_FALSE(sparks.isPlaying());

  // Gives the deactivation something to clear, since no emission is configured here.
  system->Emit(3);
  object->SetActive(false);
  EXPECT_EQ(system->particleCount(), 0);
  // Set while the object is inactive, so the flag must be honoured on reactivation and not only
  // when the component is first added.
  system->main().playOnAwake = true;
  object->SetActive(true);
  EXPECT_TRUE(system->isPlaying());
}

TEST_F(Particles, GravityAndWorldSpaceMoveParticles) {
  system->main().simulationSpace = ParticleSimulationSpace::World;
  system->main().startSpeed = 0.0f;
  system->main().gravityModifier = 1.0f;
  // Without a shape the particle starts exactly at the object, and with a start speed of 0 its
  // velocity comes from gravity alone.
  system->shape().enabled = false;
  object->transform().SetPosition({5, 0, 0});
  system->Emit(1);
  object->transform().SetPosition({50, 0, 0});  // world-space particles stay behind
  system->Advance(0.5f);
  const Particle& p = system->particles().front();
  EXPECT_NEAR(system->WorldPosition(p).x, 5.0f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);

  // Enabled after the particle was emitted and advanced, so the colour must be worked out when
  // asked for. At age 0.5 of a lifetime of 1, alpha is halfway from 1 to 0.
  system->overLifetime().colorEnabled = true;
  system->overLifetime().colorEnd = Color{1, 1, 1, 0};
  EXPECT_NEAR(system->CurrentColor(p).a, 0.5f, 1e-5f);
}

TEST_F(Particles, TheSameSeedGivesTheSameEffect) {
  auto emitWith = [&](std::uint32_t seed) {
    // Drops the particles of the previous call, so the list read below holds just the five new
    // ones. Seeding must come before Emit, which draws the random speeds and directions.
    system->Clear();
    system->SetRandomSeed(seed);
    system->main().startSpeed = FloatRange(1.0f, 5.0f);
    system->shape().shape = ParticleShape::Sphere;
    system->Emit(5);
    // Copied out because the next call clears the system.
    std::vector<Vector3> velocities;
    for (const Particle& p : system->particles()) velocities.push_back(p.velocity);
    return velocities;
  };
  EXPECT_EQ(emitWith(7), emitWith(7));
  EXPECT_NE(emitWith(7), emitWith(8));
}

}  // namespace
}  // namespace orvane::platform
