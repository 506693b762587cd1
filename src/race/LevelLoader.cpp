/*
 * Turns a level's text into game objects. Load fetches the text of a resource, LoadText parses it,
 * and Build makes a root object with a child for each piece, carrying its collider, race component
 * and looks, before a Level component on the root gathers the movers, rotaters, finish line and
 * end-game object. One Builder serves one Build call and shares materials between that level's
 * pieces. Parsing finishes before objects are created, so a text that fails leaves none behind.
 * Looks are optional: without them colliders, bodies and race components are still built.
 */
#include "race/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/DebrisBody3D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "race/Box.h"
#include "race/CarRotater.h"
#include "race/CheckPoint.h"
#include "race/EndGameMultiplier.h"
#include "race/ExplodeParticle.h"
#include "race/FinishPoint.h"
#include "race/Gold.h"
#include "race/Key.h"
#include "race/Level.h"
#include "race/LevelParser.h"
#include "race/Mover.h"
#include "race/RaceSounds.h"
#include "race/RoadSurface.h"
#include "race/Rotater.h"
#include "race/Spinner.h"
#include "race/TriggerParticle.h"

namespace orvane {

using namespace platform;

namespace {

using Outline = std::vector<Vector2>;

struct Bounds {
  Vector2 min{0, 0};
  Vector2 max{0, 0};
  Vector2 Center() const { return (min + max) * 0.5f; }
  Vector2 Size() const { return max - min; }
};

// In the piece's own space, before its position, rotation and scale. A box of Size (2, 1) at
// Offset (0, 0.5) gives min (-1, 0) and max (1, 1). Polygons and chains need at least one point,
// since the search starts from the first.
Bounds BoundsOf(const LevelShape& shape) {
  switch (shape.ShapeType) {
    case LevelShape::Type::Box: return {shape.Offset - shape.Size * 0.5f, shape.Offset + shape.Size * 0.5f};
    case LevelShape::Type::Circle:
      return {shape.Offset - Vector2(shape.Radius), shape.Offset + Vector2(shape.Radius)};
    case LevelShape::Type::Polygon:
    case LevelShape::Type::Chain: break;
  }
  Bounds b{shape.Points.front(), shape.Points.front()};
  for (const Vector2& p : shape.Points) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  // An open chain is drawn as a band below its line, so the bounds reach down by Thickness too; a
  // closed one is drawn as its own area.
  if (shape.ShapeType == LevelShape::Type::Chain && !shape.Loop) b.min.y -= shape.Thickness;
  return b;
}

Outline BoxOutline(const Vector2& center, const Vector2& size) {
  const Vector2 h = size * 0.5f;
  return {center + Vector2(-h.x, -h.y), center + Vector2(h.x, -h.y), center + Vector2(h.x, h.y),
          center + Vector2(-h.x, h.y)};
}

// What the piece looks like from the side, for the pieces drawn as their own shape.
Outline DrawnOutline(const LevelShape& shape) {
  switch (shape.ShapeType) {
    case LevelShape::Type::Box: return BoxOutline(shape.Offset, shape.Size);
    case LevelShape::Type::Polygon: return shape.Points;
    case LevelShape::Type::Chain: {
      if (shape.Loop) return shape.Points;
      // An open chain is a surface: drawn as a band hanging below its line.
      Outline band = shape.Points;
      // Walking back along the line, lowered by Thickness, closes the band: (0, 0), (4, 0) with
      // Thickness 0.5 becomes (0, 0), (4, 0), (4, -0.5), (0, -0.5).
      for (auto it = shape.Points.rbegin(); it != shape.Points.rend(); ++it) {
        band.push_back(*it - Vector2(0, shape.Thickness));
      }
      return band;
    }
    case LevelShape::Type::Circle: break;
  }
  return {};
}

// Used when a piece gives no shape of its own. It sets the collider and the looks alike, since the
// models are scaled from its bounds.
LevelShape DefaultShape(LevelPieceKind kind) {
  LevelShape shape;
  switch (kind) {
    case LevelPieceKind::Gold:
      shape.ShapeType = LevelShape::Type::Circle;
      shape.Radius = 0.4f;
      break;
    case LevelPieceKind::Key:
      shape.ShapeType = LevelShape::Type::Circle;
      shape.Radius = 0.45f;
      break;
    case LevelPieceKind::EndGameMultiplier: shape.Size = Vector2(0.3f, 3.0f); break;
    default: shape.Size = Vector2(0.9f, 0.9f); break;
  }
  return shape;
}

// Kinds whose collider reports contact but lets the car through. Ground, Obstacle, Mover, Rotater
// and CarRotater fall to the default and stay solid; Decoration and Effect do too, but BuildPiece
// gives them no collider.
bool IsTriggerKind(LevelPieceKind kind) {
  switch (kind) {
    case LevelPieceKind::Finish:
    case LevelPieceKind::Accelerator:
    case LevelPieceKind::CheckPoint:
    case LevelPieceKind::Gold:
    case LevelPieceKind::Key:
    case LevelPieceKind::Box:
    case LevelPieceKind::EndGameMultiplier: return true;
    default: return false;
  }
}

Color DefaultColor(LevelPieceKind kind) {
  switch (kind) {
    case LevelPieceKind::Ground: return Color::Rgb(96, 104, 116);
    case LevelPieceKind::Obstacle: return Color::Rgb(216, 58, 46);
    case LevelPieceKind::Accelerator: return Color::Rgb(40, 220, 240);
    case LevelPieceKind::Gold: return Color::Rgb(250, 200, 40);
    case LevelPieceKind::Key: return Color::Rgb(255, 226, 90);
    case LevelPieceKind::Box: return Color::Rgb(170, 110, 60);
    case LevelPieceKind::EndGameMultiplier: return Color::Rgb(170, 225, 255, 150);
    case LevelPieceKind::Mover: return Color::Rgb(138, 143, 153);
    case LevelPieceKind::Rotater: return Color::Rgb(224, 160, 48);
    case LevelPieceKind::CarRotater: return Color::Rgb(150, 80, 200);
    case LevelPieceKind::Effect: return Color::Rgb(255, 240, 160);
    default: return Color::Rgb(160, 160, 160);
  }
}

// Extent along z when a piece sets no Depth. The colliders are two-dimensional, so this changes
// only how thick a piece looks.
float DefaultDepth(LevelPieceKind kind) {
  switch (kind) {
    case LevelPieceKind::Ground: return 4.0f;
    case LevelPieceKind::Accelerator: return 2.0f;
    case LevelPieceKind::EndGameMultiplier: return 3.0f;
    default: return 1.5f;
  }
}

constexpr float kPi = 3.14159265f;

// The last point stops one step short of the first, because outlines close by themselves: 24
// segments give 24 points, 15 degrees apart.
Outline CircleOutline(Vector2 centre, float radius, int segments) {
  Outline out;
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back(centre + radius * Vector2(std::cos(a), std::sin(a)));
  }
  return out;
}

// A star of `points` tips, the first pointing up.
Outline StarOutline(Vector2 centre, float outer, float inner, int points) {
  Outline out;
  // Tips and notches alternate, starting at 90 degrees: five tips make ten points at 36 degree
  // steps, the even ones on the outer radius.
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    out.push_back(centre + (i % 2 == 0 ? outer : inner) * Vector2(std::cos(a), std::sin(a)));
  }
  return out;
}

// Shoelace sum: positive when the points run counter-clockwise, negative when clockwise. The
// square (0, 0), (1, 0), (1, 1), (0, 1) gives 1.
float SignedArea(const Outline& p) {
  float area = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()];
    area += a.x * b.y - a.y * b.x;
  }
  return area * 0.5f;
}

// The sharp convex corners of an outline (the teeth of a spike strip): each as the triangle of
// the tip and its two neighbours; `body` gets the outline without them. Square corners and
// blunter stay with the body.
std::vector<Outline> Teeth(Outline outline, Outline& body) {
  std::vector<Outline> teeth;
  body = outline;
  if (outline.size() < 3) return teeth;
  // The turn test below reads a left turn as convex, which holds only for counter-clockwise
  // points.
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const std::size_t n = outline.size();
  Outline kept;
  // Tips next to each other are tracked round the whole ring, the last corner against the first
  // included. An equilateral triangle has three 60 degree tips in a row, so it is drawn whole,
  // without teeth.
  bool adjacent = false, lastWasTip = false, firstIsTip = false;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = outline[(i + n - 1) % n], b = outline[i], c = outline[(i + 1) % n];
    const Vector2 u = a - b, v = c - b;
    const float lu = glm::length(u), lv = glm::length(v);
    // A repeated point has no direction and would divide by zero below. The negated test catches
    // NaN as well.
    if (!(lu > 1e-4f) || !(lv > 1e-4f)) continue;
    const float turn = (b - a).x * (c - b).y - (b - a).y * (c - b).x;
    const float cosine = glm::dot(u, v) / (lu * lv);
    // A left turn with less than 80 degrees between the edges. A 60 degree tip has cosine 0.5,
    // above cos 80 = 0.17, and counts; a square corner has 0 and does not.
    const bool tip = turn > 0 && cosine > std::cos(80.0f * kPi / 180.0f);
    if (tip) {
      teeth.push_back({a, b, c});
      adjacent = adjacent || lastWasTip || (i == n - 1 && firstIsTip);
      if (i == 0) firstIsTip = true;
    } else {
      kept.push_back(b);
    }
    lastWasTip = tip;
  }
  // Two tips side by side would overlap: the outline is drawn whole, in one colour.
  if (adjacent || kept.size() < 3) return {};
  // Leaving out a tip joins its neighbours by a straight line, which is the base of the tooth's
  // triangle, so body and tooth meet along it.
  body = kept;
  return teeth;
}

// Both faces of a flat four-cornered patch (a, b, c, d in order around it).
void AppendPatch(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
  auto tri = [&mesh](Vector3 p, Vector3 q, Vector3 r, Vector3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vector3& v : {p, q, r}) {
      mesh.vertices.push_back(v);
      mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
  };
  // The second pair of triangles has its corners in reverse order and the opposite normal, so the
  // patch can be seen from both sides. Vertices are not shared, because the normals differ.
  tri(a, b, c, n);
  tri(a, c, d, n);
  tri(a, c, b, -n);
  tri(a, d, c, -n);
}

// A bar from p to q in the x/y plane, `width` across, as an outline.
Outline BarOutline(Vector2 p, Vector2 q, float width) {
  // p and q must differ, since the direction between them is normalised.
  const Vector2 along = glm::normalize(q - p);
  const Vector2 side = Vector2(-along.y, along.x) * (width * 0.5f);
  return {p - side, q - side, q + side, p + side};
}

// The face, star and glint of a coin, which depend on its size alone.
struct CoinParts {
  Mesh face, star, glint;
};

// A level has dozens of coins of one size: their parts are built once per size (per thread, as
// the level tool races on several).
const CoinParts& CoinPartsOf(float r) {
  // The key is the exact radius. Entries of a std::map stay in place when others are added, so the
  // returned reference lasts until the map is cleared.
  thread_local std::map<float, CoinParts> built;
  if (auto it = built.find(r); it != built.end()) return it->second;
  // Limits what a thread keeps when it meets many sizes: the seventeenth empties the map. Callers
  // must therefore copy the meshes, as Coin does by passing them to Part by value.
  if (built.size() >= 16) built.clear();
  CoinParts parts;
  // Each layer is deeper than the one beneath, 0.12 for the rim, 0.17 for the face and 0.21 for
  // the star, so their flat faces do not coincide.
  ShapeRenderer::AppendExtrusion(parts.face, CircleOutline({0, 0}, r * 0.78f, 16), 0.17f);
  ShapeRenderer::AppendExtrusion(parts.star, StarOutline({0, 0}, r * 0.5f, r * 0.22f, 5), 0.21f);
  const float g = r * 0.55f;
  // A four-point sparkle just in front of the upper-left of the face.
  const Outline sparkle = {{0, g},  {g * 0.16f, g * 0.16f},   {g, 0},  {g * 0.16f, -g * 0.16f},
                           {0, -g}, {-g * 0.16f, -g * 0.16f}, {-g, 0}, {-g * 0.16f, g * 0.16f}};
  ShapeRenderer::AppendExtrusion(parts.glint, sparkle, 0.0f);
  return built.emplace(r, std::move(parts)).first->second;
}

// Builds the pieces of one level: BuildPiece makes the object and its race component and calls the
// look methods, which hang meshes on it or on children. The options are copied, and road, ground
// and edge materials that were not given are filled in on first use, so later pieces share them
// and the caller's options stay as they were.
class Builder {
 public:
  Builder(Runtime& runtime, const LevelLoadOptions& options) : _runtime(runtime), _options(options) {}

  GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local = {0, 0, 0}) {
    GameObject* o = _runtime.CreateObject(name, &parent);
    o->transform().SetLocalPosition(local);
    return o;
  }

  // A ground piece with neither material nor colour wears the shared road material, as does a
  // piece of another kind that asks for it by name. The others get a new material in their own
  // colour or their kind's default.
  std::shared_ptr<Material> MaterialFor(const LevelPiece& piece) {
    if (piece.Material == "Road" || (piece.Kind == LevelPieceKind::Ground && piece.Material.empty() && !piece.Color)) {
      return RoadMaterial();
    }
    return Material::Create(piece.Color.value_or(DefaultColor(piece.Kind)), piece.Name);
  }

  // The ground and edge colours are derived from this one, so a palette that sets only the road
  // still gives matching bodies and kerbs.
  std::shared_ptr<Material> RoadMaterial() {
    if (!_options.RoadMaterial) _options.RoadMaterial = Material::Create(DefaultColor(LevelPieceKind::Ground), "Road");
    return _options.RoadMaterial;
  }
  std::shared_ptr<Material> GroundMaterial() {
    if (!_options.GroundMaterial) {
      _options.GroundMaterial = Material::Create(Scaled(RoadMaterial()->color(), 0.55f), "Ground");
    }
    return _options.GroundMaterial;
  }
  std::shared_ptr<Material> RoadEdgeMaterial() {
    if (!_options.RoadEdgeMaterial) {
      const Color road = RoadMaterial()->color();
      _options.RoadEdgeMaterial = Material::Create(Lerp(road, Color::White(), 0.75f), "RoadEdge");
    }
    return _options.RoadEdgeMaterial;
  }
  static Color Scaled(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

  // Track objects stand in the car's plane, as near the camera as the car, which the fog leaves
  // alone; fogged like the far scenery they would fade to grey at race distance.
  std::shared_ptr<Material> Paint(Color color, const std::string& name) {
    // One material per name. The colour counts only on the first call with a name, so looks in
    // different colours need different names. Light keeps its materials in the same map, so its
    // names must differ from these too.
    std::shared_ptr<Material>& slot = _paints[name];
    if (!slot) {
      slot = Material::Create(color, name);
      slot->SetFogged(false);
    }
    return slot;
  }
  // Made anew on each call: a cached one would carry this piece's colour over to another of the
  // same name.
  std::shared_ptr<Material> OwnPaint(const LevelPiece& piece) {
    auto material = Material::Create(piece.Color.value_or(DefaultColor(piece.Kind)), piece.Name);
    material->SetFogged(false);
    return material;
  }
  // Drawn as is, for highlights that should read as light.
  std::shared_ptr<Material> Light(Color color, const std::string& name) {
    std::shared_ptr<Material>& slot = _paints[name];
    if (!slot) {
      slot = Material::Create(color, name);
      slot->SetUnlit(true);
    }
    return slot;
  }

  // The mesh comes by value, so a caller can move in one it has finished with or pass a cached one
  // and keep it. A child object for each part allows a separate material and lets the part be
  // moved, scaled or switched off alone.
  ShapeRenderer& Part(GameObject& parent, const std::string& name, const Vector3& local, Mesh mesh,
                      std::shared_ptr<Material> material) {
    GameObject* part = Child(parent, name, local);
    auto& shape = part->AddComponent<ShapeRenderer>();
    shape.SetMesh(std::move(mesh));
    shape.SetMaterial(std::move(material));
    return shape;
  }

  // A ground piece: the body in the ground colour (or its own), the road band on its top edges
  // and the kerb line on the band's front.
  void DrawGround(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    // Hazards keep their warning colour all over: no road on them.
    if (object.CompareTag("Obstacle")) {
      Hazard(object, piece, shape);
      return;
    }
    if (shape.ShapeType == LevelShape::Type::Circle) {
      DrawShape(object, piece, shape);
      return;
    }
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    std::shared_ptr<Material> own = MaterialFor(piece);
    const Outline outline = DrawnOutline(shape);
    // A piece in the road material gets the darker ground colour on its body and leaves the road
    // colour to the band; one with its own colour keeps it. MaterialFor fills in
    // _options.RoadMaterial before returning it, so comparing pointers is enough.
    Draw(object, outline, depth, own == _options.RoadMaterial ? GroundMaterial() : std::move(own));
    int index = 0;
    // An outline can have several separate top edges; the index keeps the names of their bands and
    // kerbs apart.
    for (const Outline& run : RoadSurface::TopRuns(outline)) {
      const std::string suffix = std::to_string(index++);
      GameObject* band = Child(object, "Road" + suffix);
      // The extra 0.04 of depth brings the band 0.02 in front of the body: at depth 4 its face
      // lies at z = -2.02, where the kerb is centred.
      Draw(*band, RoadSurface::Band(run, RoadSurface::Lift, RoadSurface::BandHeight), depth + 0.04f, RoadMaterial());
      // On the front face, standing a little proud of the band.
      GameObject* kerb = Child(object, "RoadEdge" + suffix, Vector3(0, 0, -0.5f * depth - 0.02f));
      Draw(*kerb, RoadSurface::Band(run, RoadSurface::Lift * 2.0f, RoadSurface::KerbHeight), RoadSurface::KerbDepth,
           RoadEdgeMaterial());
    }
  }

  ShapeRenderer& Draw(GameObject& object, const Outline& outline, float depth, std::shared_ptr<Material> material) {
    auto& shape = object.AddComponent<ShapeRenderer>();
    shape.SetPolygon(outline, depth);
    shape.SetMaterial(std::move(material));
    return shape;
  }

  // The piece drawn as its own shape; circles become discs facing the camera.
  Renderer* DrawShape(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    if (shape.ShapeType == LevelShape::Type::Circle) {
      GameObject* disc = Child(object, "Shape", Vector3(shape.Offset, 0));
      auto& cylinder = disc->AddComponent<ShapeRenderer>();
      cylinder.SetCylinder(shape.Radius, depth, 24);
      cylinder.SetMaterial(MaterialFor(piece));
      return &cylinder;
    }
    return &Draw(object, DrawnOutline(shape), depth, MaterialFor(piece));
  }

  // Polygon and chain take their points as they are; box and circle carry an offset. A new shape
  // type needs a case here, because the pointer is used right after the switch.
  Collider2D& AddCollider(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    Collider2D* collider = nullptr;
    switch (shape.ShapeType) {
      case LevelShape::Type::Box: {
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(shape.Size);
        box.SetOffset(shape.Offset);
        collider = &box;
        break;
      }
      case LevelShape::Type::Circle: {
        auto& circle = object.AddComponent<CircleCollider2D>();
        circle.SetRadius(shape.Radius);
        circle.SetOffset(shape.Offset);
        collider = &circle;
        break;
      }
      case LevelShape::Type::Polygon: {
        auto& polygon = object.AddComponent<PolygonCollider2D>();
        polygon.SetPoints(shape.Points);
        collider = &polygon;
        break;
      }
      case LevelShape::Type::Chain: {
        auto& edge = object.AddComponent<EdgeCollider2D>();
        edge.SetPoints(shape.Points);
        edge.SetLoop(shape.Loop);
        collider = &edge;
        break;
      }
    }
    collider->SetIsTrigger(IsTriggerKind(piece.Kind));
    collider->SetFriction(piece.Friction);
    collider->SetBounciness(piece.Bounciness);
    return *collider;
  }

  ParticleSystem& Sparkles(GameObject& parent, const std::string& name, const Color& color, int count) {
    GameObject* object = Child(parent, name);
    auto& ps = object->AddComponent<ParticleSystem>();
    ps.main().looping = false;
    ps.main().playOnAwake = false;
    ps.main().duration = 0.3f;
    ps.main().startLifetime = FloatRange(0.3f, 0.6f);
    ps.main().startSpeed = FloatRange(1.5f, 3.0f);
    ps.main().startSize = FloatRange(0.08f, 0.16f);
    ps.main().startColor = ColorRange(color, Color::White());
    ps.main().simulationSpace = ParticleSimulationSpace::World;
    ps.main().maxParticles = count * 2;
    // No steady stream: the burst alone emits, and only when the system is played.
    ps.emission().rateOverTime = FloatRange(0.0f);
    ps.emission().bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
    ps.shape().shape = ParticleShape::Sphere;
    ps.shape().radius = 0.2f;
    return ps;
  }

  // Pieces in the whole object's own material, so they fly off looking like what broke.
  std::vector<DebrisBody3D*> Debris(GameObject& parent, int count, const Vector2& size,
                                    const std::shared_ptr<Material>& material, float pieceSize) {
    // Start positions are cells of a three by three grid, filled from the lower left: piece 0 lies
    // a third of the size left of and below the centre, piece 4 in the centre. Six pieces fill the
    // lower two rows, nine the whole grid, and a tenth would start on top of the first.
    std::vector<DebrisBody3D*> out;
    for (int i = 0; i < count; ++i) {
      // Spread over the broken object so the pieces start where it stood.
      const float fx = (static_cast<float>(i % 3) + 0.5f) / 3.0f - 0.5f;
      const float fy = (static_cast<float>(i / 3 % 3) + 0.5f) / 3.0f - 0.5f;
      GameObject* piece = Child(parent, "Piece" + std::to_string(i), Vector3(fx * size.x, fy * size.y, 0));
      auto& shape = piece->AddComponent<ShapeRenderer>();
      shape.SetBox(Vector3(pieceSize, pieceSize * 0.6f, pieceSize));
      shape.SetMaterial(material);
      auto& body = piece->AddComponent<DebrisBody3D>();
      body.SetRadius(pieceSize * 0.4f);
      out.push_back(&body);
    }
    return out;
  }

  // Makes one piece and records what Build needs afterwards: the object under its name, so
  // references can be resolved, and a Mover or Rotater in the matching list. The first switch adds
  // a body to pieces that move or turn, the second the race component and looks of each kind.
  void BuildPiece(GameObject& root, const LevelPiece& piece, std::map<std::string, GameObject*>& objects,
                  std::vector<Mover*>& movers, std::vector<Rotater*>& rotaters) {
    GameObject* o = Child(root, piece.Name, piece.Position);
    o->transform().SetLocalRotation(Rotation::FromAngleZ(piece.Rotation));
    o->transform().SetLocalScale(Vector3(piece.Scale, 1.0f));
    o->SetTag(LevelParser::TagOf(piece));
    // A name used twice refers to the later piece.
    objects[piece.Name] = o;

    const LevelShape shape = piece.Shape.value_or(DefaultShape(piece.Kind));
    const Bounds bounds = BoundsOf(shape);
    // These two kinds are only seen, so the car must not touch them.
    const bool hasCollider = piece.Kind != LevelPieceKind::Decoration && piece.Kind != LevelPieceKind::Effect;

    switch (piece.Kind) {
      case LevelPieceKind::Mover:
      case LevelPieceKind::Rotater: {
        // Kinematic: its own component moves it, and hits from the car do not push it away.
        auto& body = o->AddComponent<Rigidbody2D>();
        body.SetBodyType(RigidbodyType2D::Kinematic);
        break;
      }
      case LevelPieceKind::CarRotater: {
        auto& body = o->AddComponent<Rigidbody2D>();
        // Pinned in place and without gravity, the roller can still turn, because only its
        // position is frozen.
        body.SetConstraints(RigidbodyConstraints2D::FreezePosition);
        body.SetGravityScale(0.0f);
        break;
      }
      default: break;
    }
    Collider2D* collider = hasCollider ? &AddCollider(*o, piece, shape) : nullptr;
    // Hidden concerns one piece, Looks the whole level; collider and race component are added in
    // both cases. Coins, keys, boxes and glass test the two separately: a hidden one still gets
    // its parts, switched off, because its component points to them.
    const bool drawn = !piece.Hidden && _options.Looks;

    switch (piece.Kind) {
      case LevelPieceKind::Ground:
        if (drawn) DrawGround(*o, piece, shape);
        break;
      case LevelPieceKind::Obstacle:
        if (drawn) Hazard(*o, piece, shape);
        break;
      case LevelPieceKind::Decoration:
        if (drawn) DrawShape(*o, piece, shape);
        break;
      case LevelPieceKind::Mover: {
        if (drawn && shape.ShapeType == LevelShape::Type::Box) {
          Platform(*o, piece, bounds);
        } else if (drawn) {
          DrawShape(*o, piece, shape);
        }
        auto& mover = o->AddComponent<Mover>();
        mover.TargetPosition = piece.TargetPosition;
        mover.Time = piece.Time;
        movers.push_back(&mover);
        break;
      }
      case LevelPieceKind::Rotater: {
        if (drawn) RotaterLook(*o, piece, shape);
        auto& rotater = o->AddComponent<Rotater>();
        rotater.RotateSpeed = piece.RotateSpeed;
        rotater.Limit = piece.Limit;
        rotaters.push_back(&rotater);
        break;
      }
      case LevelPieceKind::CarRotater: {
        if (drawn) Roller(*o, piece, shape);
        o->AddComponent<CarRotater>().Torque = piece.Torque;
        break;
      }
      case LevelPieceKind::Finish: {
        if (drawn) FinishGate(*o, bounds);
        o->AddComponent<FinishPoint>().CheckpointAudioClip = RaceSounds::Checkpoint;
        break;
      }
      case LevelPieceKind::Accelerator:
        if (drawn) Chevrons(*o, piece, bounds);
        break;
      case LevelPieceKind::CheckPoint: {
        auto& checkpoint = o->AddComponent<CheckPoint>();
        // CheckPoint refers to transforms, so the middle of the zone is marked with child objects.
        // The zone itself stays unseen unless the piece names a colour.
        GameObject* marker = Child(*o, "CarStartPos", Vector3(bounds.Center(), 0));
        if (_options.Looks) marker->AddComponent<SpriteRenderer>();
        checkpoint.CarStartPos = &marker->transform();
        GameObject* dev = Child(*o, "DevImage", Vector3(bounds.Center(), 0));
        checkpoint.DevImage = &dev->transform();
        if (drawn && piece.Color) DrawShape(*o, piece, shape);
        break;
      }
      case LevelPieceKind::Gold: {
        auto& gold = o->AddComponent<Gold>();
        gold.TriggerCollider = collider;
        if (!_options.Looks) break;
        Coin(*o, gold, piece, bounds);
        gold.PickedParticle = &Sparkles(*o, "Picked", DefaultColor(LevelPieceKind::Gold), 16);
        break;
      }
      case LevelPieceKind::Key: {
        auto& key = o->AddComponent<Key>();
        // The model sits inside the background, so switching the background off at pickup hides
        // both, while Key turns the model alone. The pickup particles hang on the piece itself and
        // can still play after that.
        GameObject* background = Child(*o, "Background", Vector3(bounds.Center(), 0));
        GameObject* model = Child(*background, "Model");
        if (piece.Hidden) background->SetActive(false);
        key.RendererObject = model;
        key.BackgroundObject = background;
        if (!_options.Looks) break;
        KeyModel(*background, *model, piece, bounds);
        key.PickupParticleSystem = &Sparkles(*o, "Pickup", DefaultColor(LevelPieceKind::Key), 20);
        break;
      }
      case LevelPieceKind::Box: {
        auto& box = o->AddComponent<Box>();
        box.MinForceX = piece.MinForceX;
        box.MaxForceX = piece.MaxForceX;
        box.MinForceY = piece.MinForceY;
        box.MaxForceY = piece.MaxForceY;
        box.ForceZ = piece.ForceZ;
        // The crate and its splinters are only seen: their pushes come from a generator seeded
        // by the clock, which nothing on the track reads.
        if (!_options.Looks) break;
        GameObject* crate = Child(*o, "Crate", Vector3(bounds.Center(), 0));
        // Crate puts the boards first in DisableObjects, and the debris below takes its material
        // from that front entry, so this call has to come before it. The crate is as deep as it is
        // wide, up to 1.2.
        Crate(*crate, box.DisableObjects, piece, Vector3(bounds.Size(), std::min(bounds.Size().x, 1.2f)));
        if (piece.Hidden) {
          for (Renderer* part : box.DisableObjects) part->SetEnabled(false);
        }
        GameObject* debris = Child(*o, "Debris", Vector3(bounds.Center(), 0));
        // Six splinters of 0.3 times the box's width, at least 0.1: a 0.9 wide box throws pieces
        // of 0.27. They wait under an inactive parent.
        box.Rigidbodies = Debris(*debris, 6, bounds.Size(), box.DisableObjects.front()->material(),
                                 std::max(0.1f, bounds.Size().x * 0.3f));
        debris->SetActive(false);
        box.EnableObjects.push_back(debris);
        break;
      }
      case LevelPieceKind::EndGameMultiplier: {
        auto& wall = o->AddComponent<EndGameMultiplier>();
        const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
        // Made and handed to the component even without looks, then with nothing to draw.
        // GlassPane puts the pane's renderer on this object itself, which is where the shards
        // below find their material.
        GameObject* glass = Child(*o, "Glass", Vector3(bounds.Center(), 0));
        wall.Glass = glass;
        if (!_options.Looks) break;
        GlassPane(*glass, piece, Vector3(bounds.Size(), depth));
        // Switches off the frame and streaks on the child objects too. The shards hang on another
        // object, so their renderers stay on.
        if (piece.Hidden) {
          for (ShapeRenderer* part : glass->GetComponentsInChildren<ShapeRenderer>(true)) part->SetEnabled(false);
        }
        GameObject* broken = Child(*o, "BrokenGlass", Vector3(bounds.Center(), 0));
        wall.BrokenGlasses = Debris(*broken, 9, bounds.Size(), glass->GetComponent<ShapeRenderer>()->material(),
                                    std::max(0.1f, bounds.Size().x * 0.8f));
        broken->SetActive(false);
        wall.BrokenGlass = broken;
        break;
      }
      case LevelPieceKind::Effect: {
        const Color color = piece.Color.value_or(DefaultColor(piece.Kind));
        GameObject* effect = Child(*o, "Particles");
        auto& ps = effect->AddComponent<ParticleSystem>();
        ps.main().looping = false;
        ps.main().playOnAwake = piece.PlayOnStart;
        ps.main().duration = 1.0f;
        ps.main().startLifetime = FloatRange(0.6f, 1.2f);
        ps.main().startSpeed = FloatRange(2.0f, 4.0f);
        ps.main().startSize = FloatRange(0.1f, 0.25f);
        ps.main().startColor = ColorRange(color, Color::White());
        ps.main().gravityModifier = 0.4f;
        ps.main().simulationSpace = ParticleSimulationSpace::World;
        ps.emission().rateOverTime = FloatRange(0.0f);
        // With the steady rate at zero, this burst of 40 is the whole effect.
        ps.emission().bursts = {ParticleBurst{0.0f, 40, 1, 0.01f}};
        ps.shape().shape = ParticleShape::Hemisphere;
        ps.shape().rotation = Vector3(-90, 0, 0);
        o->AddComponent<TriggerParticle>().ParticleSystem1 = &ps;
        if (piece.SelfDestruct) o->AddComponent<ExplodeParticle>();
        break;
      }
    }
  }

  // A gold coin facing the camera: a darker rim, a raised face and a star, spinning about the
  // vertical with a glint that flashes as the face comes round.
  void Coin(GameObject& object, Gold& gold, const LevelPiece& piece, const Bounds& b) {
    // A little larger than the trigger: coins are small at race distance.
    const float r = std::min(b.Size().x, b.Size().y) * 0.55f;
    GameObject* coin = Child(object, "Coin", Vector3(b.Center(), 0));
    auto& rim = coin->AddComponent<ShapeRenderer>();
    rim.SetCylinder(r, 0.12f, 16);
    rim.SetMaterial(piece.Color ? OwnPaint(piece) : Paint(Color::Rgb(214, 140, 18), "CoinRim"));
    const CoinParts& parts = CoinPartsOf(r);
    auto facePaint = Paint(Color::Rgb(255, 206, 48), "CoinFace");
    // A warm glow of its own, so the face stays bright gold when turned from the light.
    facePaint->SetEmissionColor(Color::Rgb(70, 45, 0));
    ShapeRenderer& faceShape = Part(*coin, "Face", {0, 0, 0}, parts.face, facePaint);
    auto starPaint = Paint(Color::Rgb(255, 232, 120), "CoinStar");
    starPaint->SetEmissionColor(Color::Rgb(110, 90, 20));
    ShapeRenderer& starShape = Part(*coin, "Star", {0, 0, 0}, parts.star, starPaint);
    ShapeRenderer& glintShape = Part(*coin, "Glint", {-r * 0.42f, r * 0.42f, -0.12f}, parts.glint,
                                     Light(Color::Rgb(255, 255, 245), "Glint"));
    // The start angle comes from world x at 23 degrees per unit: a coin at x = 20 starts at 460 -
    // 360 = 100. BuildPiece has placed the object before this runs.
    auto& spinner = coin->AddComponent<Spinner>();
    spinner.Glint = &glintShape.gameObject();
    // Neighbouring coins a little out of step, so a row of them ripples.
    spinner.Angle = std::fmod(std::fabs(object.transform().position().x) * 23.0f, 360.0f);
    // Zero width and height, so no glint shows before the spinner first drives it.
    glintShape.transform().SetLocalScale(Vector3(0, 0, 1));
    gold.CoinRenderer = &rim;
    // Gold switches these off without a null test, so each entry must exist, on a hidden coin too.
    gold.CoinDetails = {&faceShape, &starShape, &glintShape};
    if (piece.Hidden) {
      rim.SetEnabled(false);
      for (Renderer* detail : gold.CoinDetails) detail->SetEnabled(false);
    }
  }

  // A key lying flat to the camera: a bow with a hole, a shaft and two teeth, in front of a pale
  // halo that stays while the key turns.
  void KeyModel(GameObject& background, GameObject& model, const LevelPiece& piece, const Bounds& b) {
    // As wide as the trigger, so it reads at race distance.
    const float k = std::min(b.Size().x, b.Size().y) / 0.9f * 1.35f;
    // A ring around the key, wider than the key is long, so the key turns inside it; warm, so it
    // stands out on a pale sky.
    Mesh halo;
    // A trigger 0.9 across gives k = 1.35 and a ring from 0.567 to 0.675. The key reaches 0.36 k
    // from its centre, so it turns freely inside the 0.42 k opening.
    const Outline inner = CircleOutline({0, 0}, 0.42f * k, 24), outer = CircleOutline({0, 0}, 0.5f * k, 24);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      const std::size_t j = (i + 1) % inner.size();
      AppendPatch(halo, Vector3(inner[i], 0), Vector3(outer[i], 0), Vector3(outer[j], 0), Vector3(inner[j], 0));
    }
    Part(background, "Halo", {0, 0, 0}, std::move(halo), Light(Color::Rgb(255, 160, 30, 190), "KeyHalo"));
    Mesh key;
    // Laid out along x in units of k: the bow around -0.2, the shaft from -0.14 to 0.32, and two
    // teeth below it at 0.28 and 0.16, the outer one longer.
    ShapeRenderer::AppendExtrusion(key, CircleOutline({-0.2f * k, 0}, 0.16f * k, 16), 0.1f * k);
    ShapeRenderer::AppendBox(key, Vector3(0.09f * k, 0, 0), Vector3(0.46f * k, 0.09f * k, 0.09f * k));
    ShapeRenderer::AppendBox(key, Vector3(0.28f * k, -0.1f * k, 0), Vector3(0.07f * k, 0.14f * k, 0.09f * k));
    ShapeRenderer::AppendBox(key, Vector3(0.16f * k, -0.08f * k, 0), Vector3(0.07f * k, 0.1f * k, 0.09f * k));
    const auto gold = piece.Color ? OwnPaint(piece) : Paint(Color::Rgb(255, 196, 30), "KeyGold");
    Part(model, "Key", {0, 0, 0}, std::move(key), gold);
    Mesh hole;
    // Not an opening but a dark disc, deeper than the bow (0.12 k against 0.1 k), so that it shows
    // on both sides.
    ShapeRenderer::AppendExtrusion(hole, CircleOutline({-0.2f * k, 0}, 0.065f * k, 12), 0.12f * k);
    Part(model, "Hole", {0, 0, 0}, std::move(hole), Paint(Color::Rgb(90, 52, 8), "KeyHole"));
  }

  // A wooden crate: lighter boards inside a frame of dark beams along every edge, braced
  // corner to corner on the faces the camera sees.
  void Crate(GameObject& crate, std::vector<Renderer*>& parts, const LevelPiece& piece, const Vector3& size) {
    const float beam = std::min({size.x, size.y, size.z}) * 0.14f;
    auto& core = crate.AddComponent<ShapeRenderer>();
    core.SetBox(size * 0.96f);
    core.SetMaterial(piece.Color ? OwnPaint(piece) : Paint(Color::Rgb(214, 150, 80), "CrateBoards"));
    parts.push_back(&core);
    Mesh frame;
    // Half a beam inside the corners, which keeps the beams' outer faces at the crate's full size;
    // the boards, at 0.96 of it, lie recessed between them.
    const Vector3 h = size * 0.5f - Vector3(beam * 0.5f);
    // Four sign pairs times three directions make the twelve edges of the box.
    for (int a = -1; a <= 1; a += 2) {
      for (int c = -1; c <= 1; c += 2) {
        const float fa = static_cast<float>(a), fc = static_cast<float>(c);
        ShapeRenderer::AppendBox(frame, Vector3(0, fa * h.y, fc * h.z), Vector3(size.x, beam, beam));
        ShapeRenderer::AppendBox(frame, Vector3(fa * h.x, 0, fc * h.z), Vector3(beam, size.y, beam));
        ShapeRenderer::AppendBox(frame, Vector3(fa * h.x, fc * h.y, 0), Vector3(beam, beam, size.z));
      }
    }
    // From lower left to upper right, on the face towards the camera, which looks from negative z.
    const Outline brace = BarOutline(Vector2(-h.x, -h.y), Vector2(h.x, h.y), beam * 0.9f);
    ShapeRenderer::AppendExtrusion(frame, brace, beam * 0.5f, -size.z * 0.5f);
    parts.push_back(&Part(crate, "Frame", {0, 0, 0}, std::move(frame), Paint(Color::Rgb(118, 70, 34), "CrateFrame")));
  }

  // A pane across the road: a cool tint, a light metal frame and two bright streaks.
  void GlassPane(GameObject& glass, const LevelPiece& piece, const Vector3& size) {
    auto& pane = glass.AddComponent<ShapeRenderer>();
    pane.SetBox(size);
    auto tint = piece.Color ? OwnPaint(piece) : Paint(Color::Rgb(150, 215, 255, 110), "GlassTint");
    pane.SetMaterial(std::move(tint));
    // Half the pane's thickness within limits: 0.3 gives bars of 0.15, while a thin pane still
    // gets 0.08.
    const float bar = std::clamp(size.x * 0.5f, 0.08f, 0.16f);
    const Vector3 h = size * 0.5f;
    Mesh frame;
    for (int c = -1; c <= 1; c += 2) {
      // The pane stands across the road, so its frame lies in the y/z plane: uprights at both ends
      // in z, inset by half a bar to stay within the depth, and 0.02 proud of each broad face.
      const float z = static_cast<float>(c) * (h.z - bar * 0.5f);
      ShapeRenderer::AppendBox(frame, Vector3(0, 0, z), Vector3(size.x + 0.04f, size.y, bar));
    }
    ShapeRenderer::AppendBox(frame, Vector3(0, h.y - bar * 0.5f, 0), Vector3(size.x + 0.04f, bar, size.z));
    ShapeRenderer::AppendBox(frame, Vector3(0, -h.y + bar * 0.5f, 0), Vector3(size.x + 0.04f, bar, size.z));
    Part(glass, "Frame", {0, 0, 0}, std::move(frame), Paint(Color::Rgb(222, 228, 236), "GlassFrame"));
    // Diagonal streaks on both broad faces, as light catches a pane.
    Mesh shine;
    // The streaks lie 0.01 outside the glass on either side, so that they do not coincide with its
    // surface.
    for (int side = -1; side <= 1; side += 2) {
      const float x = static_cast<float>(side) * (h.x + 0.01f);
      for (const float at : {-0.35f, 0.05f}) {
        const float y0 = at * size.y, w = size.z * (at < 0 ? 0.12f : 0.06f);
        AppendPatch(shine, Vector3(x, y0 - 0.25f * size.y, -h.z * 0.6f),
                    Vector3(x, y0 - 0.25f * size.y, -h.z * 0.6f + w), Vector3(x, y0 + 0.25f * size.y, h.z * 0.2f + w),
                    Vector3(x, y0 + 0.25f * size.y, h.z * 0.2f));
      }
    }
    Part(glass, "Shine", {0, 0, 0}, std::move(shine), Light(Color::Rgb(255, 255, 255, 150), "GlassShine"));
  }

  // Hazards in warning colours: a bar in red and white diagonal stripes; any other outline with
  // a dark body and its teeth alternately red and white.
  void Hazard(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    const auto red = Paint(Color::Rgb(226, 44, 36), "HazardRed");
    const auto white = Paint(Color::Rgb(246, 244, 238), "HazardWhite");
    // A disc takes the piece's own colour if it has one, as does the body of a toothed outline
    // below; stripes and teeth keep to red and white.
    if (shape.ShapeType == LevelShape::Type::Circle) {
      GameObject* disc = Child(object, "Shape", Vector3(shape.Offset, 0));
      auto& cylinder = disc->AddComponent<ShapeRenderer>();
      cylinder.SetCylinder(shape.Radius, depth, 24);
      cylinder.SetMaterial(piece.Color ? OwnPaint(piece) : red);
      return;
    }
    if (shape.ShapeType == LevelShape::Type::Box) {
      Mesh first, second;
      Stripes(BoundsOf(shape), depth, first, second);
      Part(object, "StripesRed", {0, 0, 0}, std::move(first), red);
      Part(object, "StripesWhite", {0, 0, 0}, std::move(second), white);
      return;
    }
    Outline body;
    // An outline without usable teeth comes back whole in body and is drawn in one colour. index
    // then stays 0, which skips the two empty tooth meshes.
    const std::vector<Outline> teeth = Teeth(DrawnOutline(shape), body);
    Draw(object, body, depth, piece.Color ? OwnPaint(piece) : Paint(Color::Rgb(44, 44, 50), "HazardBody"));
    Mesh first, second;
    int index = 0;
    for (const Outline& tooth : teeth) {
      ShapeRenderer::AppendExtrusion(index++ % 2 == 0 ? first : second, tooth, depth);
    }
    if (index > 0) {
      Part(object, "TeethRed", {0, 0, 0}, std::move(first), red);
      Part(object, "TeethWhite", {0, 0, 0}, std::move(second), white);
    }
  }

  // Diagonal stripes over a box, alternately into the two meshes.
  static void Stripes(const Bounds& b, float depth, Mesh& first, Mesh& second) {
    const Vector2 size = b.Size();
    // t runs along the longer side and s across it, so an upright bar gets the same stripes turned
    // on their side.
    const bool alongX = size.x >= size.y;
    const float length = alongX ? size.x : size.y;
    const float across = alongX ? size.y : size.x;
    // A bar of 3 by 0.5 gives a width of 0.6, five stripes, a step of 0.6 and a skew of 0.4. The
    // step follows from the rounded count, so whole stripes fill the length; a minimum of two
    // keeps both colours.
    const float width = std::max(0.25f, across * 1.2f);
    const int count = std::max(2, static_cast<int>(std::lround(length / width)));
    const float step = length / static_cast<float>(count);
    const float skew = std::min(step, across) * 0.8f;
    auto point = [&](float t, float s) {
      t = std::clamp(t, 0.0f, length);
      return alongX ? Vector2(b.min.x + t, b.min.y + s) : Vector2(b.min.x + s, b.min.y + t);
    };
    // One stripe more than counted, as the slant leaves a corner open at the far end. In the 3 by
    // 0.5 bar, stripe 5 is clamped to the triangle (2.6, 0), (3, 0), (3, 0.5).
    for (int i = 0; i <= count; ++i) {
      const float t0 = step * static_cast<float>(i), t1 = t0 + step;
      Outline stripe = {point(t0 - skew, 0), point(t1 - skew, 0), point(t1, across), point(t0, across)};
      stripe.erase(std::unique(stripe.begin(), stripe.end()), stripe.end());
      // Drops stripes that clamping has flattened to nothing. The sign is ignored, because
      // swapping the axes for an upright bar reverses the corner order.
      if (stripe.size() >= 3 && std::fabs(SignedArea(stripe)) > 1e-5f) {
        ShapeRenderer::AppendExtrusion(i % 2 == 0 ? first : second, stripe, depth);
      }
    }
  }

  // A moving platform: steel-blue body with a pale deck and yellow ends, so it stands apart from
  // the road it runs beside.
  void Platform(GameObject& object, const LevelPiece& piece, const Bounds& b) {
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    Draw(object, BoxOutline(b.Center(), b.Size()), depth,
         piece.Color ? OwnPaint(piece) : Paint(Color::Rgb(66, 112, 184), "PlatformBody"));
    // The limits keep small platforms in proportion: one of 3 by 0.4 gets a 0.12 deck and ends of
    // 0.3, which leaves 2.4 of deck between them.
    const float deck = std::min(0.14f, b.Size().y * 0.3f);
    const float end = std::min(0.3f, b.Size().x * 0.12f);
    // Between the ends, not through them: faces this close fight in the depth buffer.
    Mesh top;
    ShapeRenderer::AppendBox(top, Vector3(b.Center().x, b.max.y - deck * 0.5f + 0.01f, 0),
                             Vector3(b.Size().x - 2.0f * end, deck, depth + 0.04f));
    Part(object, "Deck", {0, 0, 0}, std::move(top), Paint(Color::Rgb(206, 224, 246), "PlatformDeck"));
    Mesh ends;
    for (int side = -1; side <= 1; side += 2) {
      // Standing a little proud of the body on every side, the outer face too.
      const float x = side < 0 ? b.min.x + end * 0.5f - 0.03f : b.max.x - end * 0.5f + 0.03f;
      // Grown by 0.06 and shifted out by 0.03, so the inner face stays where the deck ends while
      // the outer one stands 0.06 beyond the body.
      ShapeRenderer::AppendBox(ends, Vector3(x, b.Center().y, 0), Vector3(end + 0.06f, b.Size().y + 0.06f, depth + 0.1f));
    }
    Part(object, "Ends", {0, 0, 0}, std::move(ends), Paint(Color::Rgb(252, 196, 36), "PlatformEnds"));
  }

  // The pin a rotating piece turns about (its origin): a dark hub with a bright bolt.
  void Hub(GameObject& object, float radius, float depth) {
    // Centred on the object's origin, not on the shape's bounds, as that is the point it turns
    // about. Hub and bolt run right through the piece and stand out by 0.08 and 0.12 on each side.
    Mesh hub;
    ShapeRenderer::AppendExtrusion(hub, CircleOutline({0, 0}, radius, 14), depth + 0.16f);
    Part(object, "Hub", {0, 0, 0}, std::move(hub), Paint(Color::Rgb(52, 54, 62), "Hub"));
    Mesh bolt;
    ShapeRenderer::AppendExtrusion(bolt, CircleOutline({0, 0}, radius * 0.42f, 10), depth + 0.24f);
    Part(object, "Bolt", {0, 0, 0}, std::move(bolt), Paint(Color::Rgb(236, 238, 242), "Bolt"));
  }

  // A rotating plank: its own colour with a pale deck and the hub it turns on; a hazard one
  // (tagged "Obstacle") in warning stripes.
  void RotaterLook(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    const Bounds b = BoundsOf(shape);
    if (object.CompareTag("Obstacle")) {
      Hazard(object, piece, shape);
    } else if (shape.ShapeType == LevelShape::Type::Box) {
      Draw(object, BoxOutline(b.Center(), b.Size()), depth,
           piece.Color ? OwnPaint(piece) : Paint(DefaultColor(LevelPieceKind::Rotater), "RotaterBody"));
      const float deck = std::min(0.12f, b.Size().y * 0.3f);
      Mesh top;
      ShapeRenderer::AppendBox(top, Vector3(b.Center().x, b.max.y - deck * 0.5f + 0.01f, 0),
                               Vector3(b.Size().x - 0.04f, deck, depth + 0.04f));
      Part(object, "Deck", {0, 0, 0}, std::move(top), Paint(Color::Rgb(255, 232, 170), "RotaterDeck"));
    } else {
      DrawShape(object, piece, shape);
    }
    // Sized from the thinner side, between 0.22 and 0.5: a 3 by 0.4 plank gets a hub of radius
    // 0.28. Hazards get one too.
    Hub(object, std::clamp(std::min(b.Size().x, b.Size().y) * 0.7f, 0.22f, 0.5f), depth);
  }

  // A free-spinning roller: a drum with spokes that show it turn.
  void Roller(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    if (shape.ShapeType != LevelShape::Type::Circle) {
      DrawShape(object, piece, shape);
      return;
    }
    // Spokes and hub hang on the disc, not on the piece, so they share the shape's offset and stay
    // centred on the drum.
    GameObject* disc = Child(object, "Shape", Vector3(shape.Offset, 0));
    auto& drum = disc->AddComponent<ShapeRenderer>();
    drum.SetCylinder(shape.Radius, depth, 24);
    drum.SetMaterial(piece.Color ? OwnPaint(piece) : Paint(DefaultColor(LevelPieceKind::CarRotater), "RollerDrum"));
    const float r = shape.Radius * 0.86f;
    Mesh spokes;
    // Three bars through the centre at 0, 60 and 120 degrees look like six spokes; a fourth at 180
    // would repeat the first.
    for (int i = 0; i < 3; ++i) {
      const float a = kPi * static_cast<float>(i) / 3.0f;
      const Vector2 d(std::cos(a) * r, std::sin(a) * r);
      ShapeRenderer::AppendExtrusion(spokes, BarOutline(-d, d, shape.Radius * 0.16f), depth + 0.06f);
    }
    Part(*disc, "Spokes", {0, 0, 0}, std::move(spokes), Paint(Color::Rgb(236, 214, 255), "RollerSpokes"));
    Hub(*disc, shape.Radius * 0.26f, depth);
  }

  // The finish: an arch of red and white posts either side of the line, a big chequered banner
  // facing the camera at the top, and a chequered strip across the road.
  void FinishGate(GameObject& object, const Bounds& b) {
    const auto red = Paint(Color::Rgb(226, 44, 36), "FinishRed");
    const auto white = Paint(Color::Rgb(248, 248, 248), "FinishWhite");
    const auto black = Paint(Color::Rgb(24, 24, 28), "FinishBlack");
    const float half = std::max(1.4f, b.Size().x * 0.5f + 0.6f);
    const float cx = b.Center().x;
    const float top = b.max.y + 0.3f;
    const float bottom = b.min.y;
    const float post = 0.24f;
    const float front = -1.7f, back = 1.7f;
    Mesh redParts, whiteParts;
    // Bands of about 0.8, rounded to a whole number: a zone from 0 to 5 has posts up to 5.3, and
    // 6.6 rounds to 7 bands of 0.76. A minimum of two keeps both colours.
    const int bands = std::max(2, static_cast<int>(std::lround((top - bottom) / 0.8f)));
    const float band = (top - bottom) / static_cast<float>(bands);
    for (const float x : {cx - half, cx + half}) {
      for (const float z : {front, back}) {
        for (int i = 0; i < bands; ++i) {
          ShapeRenderer::AppendBox(i % 2 == 0 ? redParts : whiteParts,
                                   Vector3(x, bottom + band * (static_cast<float>(i) + 0.5f), z),
                                   Vector3(post, band, post));
        }
      }
      // The arch's top beam across the road.
      ShapeRenderer::AppendBox(redParts, Vector3(x, top - post * 0.5f, 0), Vector3(post, post, back - front));
    }
    // The same rounding for the banner's square cells: a gate 2.8 wide has nine columns of 0.31.
    // The cell size then fixes the banner's height at three cells, hung just below the beams.
    const int columns = std::max(4, static_cast<int>(std::lround(2.0f * half / 0.32f)));
    const float cell = 2.0f * half / static_cast<float>(columns);
    const int rows = 3;
    const float bannerBottom = top - post - cell * static_cast<float>(rows);
    Mesh board;
    ShapeRenderer::AppendBox(board, Vector3(cx, bannerBottom + cell * rows * 0.5f, front),
                             Vector3(2.0f * half, cell * static_cast<float>(rows), 0.06f));
    for (int row = 0; row < rows; ++row) {
      for (int i = 0; i < columns; ++i) {
        // Only the white squares are drawn; the black board shows between them.
        if ((i + row) % 2 != 0) continue;
        // Flat squares just proud of the board's face towards the camera.
        const float x0 = cx - half + cell * static_cast<float>(i), y0 = bannerBottom + cell * static_cast<float>(row);
        const float z = front - 0.08f;
        AppendPatch(whiteParts, Vector3(x0, y0, z), Vector3(x0 + cell, y0, z), Vector3(x0 + cell, y0 + cell, z),
                    Vector3(x0, y0 + cell, z));
      }
    }
    // Across the road at the line: black board, white squares on top.
    const float strip = 0.5f;
    // Cut to whole squares: 3.4 / 0.5 = 6.8 gives six rows, each two squares across.
    const int squares = static_cast<int>((back - front) / strip);
    ShapeRenderer::AppendBox(board, Vector3(cx, bottom + 0.03f, 0), Vector3(2.0f * strip, 0.03f, back - front));
    for (int i = 0; i < squares; ++i) {
      for (int col = 0; col < 2; ++col) {
        if ((i + col) % 2 != 0) continue;
        ShapeRenderer::AppendBox(whiteParts,
                                 Vector3(cx - strip * 0.5f + strip * static_cast<float>(col), bottom + 0.04f,
                                         front + strip * (static_cast<float>(i) + 0.5f)),
                                 Vector3(strip, 0.03f, strip));
      }
    }
    Part(object, "GateRed", {0, 0, 0}, std::move(redParts), red);
    Part(object, "GateWhite", {0, 0, 0}, std::move(whiteParts), white);
    Part(object, "GateBlack", {0, 0, 0}, std::move(board), black);
  }

  // Arrows along the bottom of the zone, pointing forward.
  void Chevrons(GameObject& object, const LevelPiece& piece, const Bounds& b) {
    const auto material = OwnPaint(piece);
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    // A zone of 3 by 1 gives arrows of 0.5, and 3 / 0.8 = 3.75 is cut to three; the step of 1 then
    // puts their centres 0.5, 1.5 and 2.5 from the left edge. A zone too short for one still gets
    // one.
    const float size = std::clamp(b.Size().y * 0.5f, 0.2f, 0.5f);
    const int count = std::max(1, static_cast<int>(b.Size().x / (size * 1.6f)));
    const float step = b.Size().x / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      const float x = b.min.x + step * (static_cast<float>(i) + 0.5f);
      const float y = b.min.y + size * 0.6f;
      const Outline arrow = {{x - size * 0.5f, y - size * 0.5f}, {x - size * 0.2f, y - size * 0.5f},
                             {x + size * 0.3f, y},               {x - size * 0.2f, y + size * 0.5f},
                             {x - size * 0.5f, y + size * 0.5f}, {x, y}};
      GameObject* chevron = Child(object, "Arrow" + std::to_string(i));
      Draw(*chevron, arrow, depth, material);
    }
  }

 private:
  Runtime& _runtime;
  LevelLoadOptions _options;
  std::map<std::string, std::shared_ptr<Material>> _paints;
};

}  // namespace

// References are expected to be checked already: a name that finds no object is passed over
// without an error, leaving the pointer unset or the list shorter.
Level* LevelLoader::Build(Runtime& runtime, const LevelDocument& document, GameObject* parent,
                          const LevelLoadOptions& options) {
  // Fields are set after AddComponent returns, and Level::Awake reads EndGame, so Awake must not
  // run before this function has filled them in. Keep the scope open across the whole build.
  Runtime::ConstructionScope scope(runtime);
  Builder builder(runtime, options);
  GameObject* root = runtime.CreateObject("Level" + std::to_string(document.Id), parent);
  std::map<std::string, GameObject*> objects;
  std::vector<Mover*> movers;
  std::vector<Rotater*> rotaters;
  // All pieces come first, since the finish line, the end-game object and the two lists may name a
  // piece from anywhere in the document.
  for (const LevelPiece& piece : document.Pieces) builder.BuildPiece(*root, piece, objects, movers, rotaters);

  auto& level = root->AddComponent<Level>();
  level.Id = document.Id;
  level.Version = document.Version;
  // A point wins over a name; it becomes a child object because Level holds a transform.
  if (document.FinishLinePoint) {
    GameObject* marker = builder.Child(*root, "FinishLine", Vector3(*document.FinishLinePoint, 0));
    level.FinishLine = &marker->transform();
  } else if (auto it = objects.find(document.FinishLineName); it != objects.end()) {
    level.FinishLine = &it->second->transform();
  }
  if (!document.EndGame.empty()) {
    if (auto it = objects.find(document.EndGame); it != objects.end()) level.EndGame = it->second;
  }
  // No list means every piece of that type, while an empty list means none. Listed names keep
  // their order, and one that is unknown or lacks the component is left out.
  auto pick = [&objects]<class T>(const std::optional<std::vector<std::string>>& names, std::vector<T*>& all) {
    if (!names) return all;
    std::vector<T*> chosen;
    for (const std::string& name : *names) {
      if (auto it = objects.find(name); it != objects.end()) {
        if (T* component = it->second->GetComponent<T>()) chosen.push_back(component);
      }
    }
    return chosen;
  };
  level.MoverList = pick(document.MoverList, movers);
  level.RotaterList = pick(document.RotaterList, rotaters);
  return &level;
}

// A parse error is logged and returned before Build runs. The parsed document is shared and
// constant, so Build only reads it.
LevelLoadResult LevelLoader::LoadText(Runtime& runtime, std::string_view text, std::string_view fileName,
                                      GameObject* parent, const LevelLoadOptions& options) {
  LevelLoadResult result;
  IoResult<std::shared_ptr<const LevelDocument>> parsed = LevelParser::ParseKept(text, fileName);
  if (!parsed.ok()) {
    result.error = parsed.error;
    runtime.log().Error(result.error);
    return result;
  }
  result.level = Build(runtime, *parsed.value, parent, options);
  return result;
}

// The resource path also serves as the file name in parse errors. A missing resource is logged and
// returned as an error, without reaching the parser.
LevelLoadResult LevelLoader::Load(Runtime& runtime, std::string_view resourcePath, GameObject* parent,
                                  const LevelLoadOptions& options) {
  std::optional<std::string> text = Resources(runtime).LoadText(resourcePath);
  if (!text) {
    LevelLoadResult result;
    result.error = std::string(resourcePath) + ": no such level resource";
    runtime.log().Error(result.error);
    return result;
  }
  return LoadText(runtime, *text, resourcePath, parent, options);
}

}  // namespace orvane
