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
      for (auto it = shape.Points.rbegin(); it != shape.Points.rend(); ++it) {
        band.push_back(*it - Vector2(0, shape.Thickness));
      }
      return band;
    }
    case LevelShape::Type::Circle: break;
  }
  return {};
}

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

float DefaultDepth(LevelPieceKind kind) {
  switch (kind) {
    case LevelPieceKind::Ground: return 4.0f;
    case LevelPieceKind::Accelerator: return 2.0f;
    case LevelPieceKind::EndGameMultiplier: return 3.0f;
    default: return 1.5f;
  }
}

class Builder {
 public:
  Builder(Runtime& runtime, const LevelLoadOptions& options) : _runtime(runtime), _options(options) {}

  GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local = {0, 0, 0}) {
    GameObject* o = _runtime.CreateObject(name, &parent);
    o->transform().SetLocalPosition(local);
    return o;
  }

  std::shared_ptr<Material> MaterialFor(const LevelPiece& piece) {
    if (piece.Material == "Road" || (piece.Kind == LevelPieceKind::Ground && piece.Material.empty() && !piece.Color)) {
      return RoadMaterial();
    }
    return Material::Create(piece.Color.value_or(DefaultColor(piece.Kind)), piece.Name);
  }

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

  // A ground piece: the body in the ground colour (or its own), the road band on its top edges
  // and the kerb line on the band's front.
  void DrawGround(GameObject& object, const LevelPiece& piece, const LevelShape& shape) {
    // Hazards keep their warning colour all over: no road on them.
    if (shape.ShapeType == LevelShape::Type::Circle || object.CompareTag("Obstacle")) {
      DrawShape(object, piece, shape);
      return;
    }
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
    std::shared_ptr<Material> own = MaterialFor(piece);
    const Outline outline = DrawnOutline(shape);
    Draw(object, outline, depth, own == _options.RoadMaterial ? GroundMaterial() : std::move(own));
    int index = 0;
    for (const Outline& run : RoadSurface::TopRuns(outline)) {
      const std::string suffix = std::to_string(index++);
      GameObject* band = Child(object, "Road" + suffix);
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
    ps.emission().rateOverTime = FloatRange(0.0f);
    ps.emission().bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
    ps.shape().shape = ParticleShape::Sphere;
    ps.shape().radius = 0.2f;
    return ps;
  }

  std::vector<DebrisBody3D*> Debris(GameObject& parent, int count, const Vector2& size, const Color& color,
                                    float pieceSize) {
    std::vector<DebrisBody3D*> out;
    const auto material = Material::Create(color, parent.name());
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

  void BuildPiece(GameObject& root, const LevelPiece& piece, std::map<std::string, GameObject*>& objects,
                  std::vector<Mover*>& movers, std::vector<Rotater*>& rotaters) {
    GameObject* o = Child(root, piece.Name, piece.Position);
    o->transform().SetLocalRotation(Rotation::FromAngleZ(piece.Rotation));
    o->transform().SetLocalScale(Vector3(piece.Scale, 1.0f));
    o->SetTag(LevelParser::TagOf(piece));
    objects[piece.Name] = o;

    const LevelShape shape = piece.Shape.value_or(DefaultShape(piece.Kind));
    const Bounds bounds = BoundsOf(shape);
    const bool hasCollider = piece.Kind != LevelPieceKind::Decoration && piece.Kind != LevelPieceKind::Effect;

    switch (piece.Kind) {
      case LevelPieceKind::Mover:
      case LevelPieceKind::Rotater: {
        auto& body = o->AddComponent<Rigidbody2D>();
        body.SetBodyType(RigidbodyType2D::Kinematic);
        break;
      }
      case LevelPieceKind::CarRotater: {
        auto& body = o->AddComponent<Rigidbody2D>();
        body.SetConstraints(RigidbodyConstraints2D::FreezePosition);
        body.SetGravityScale(0.0f);
        break;
      }
      default: break;
    }
    Collider2D* collider = hasCollider ? &AddCollider(*o, piece, shape) : nullptr;

    switch (piece.Kind) {
      case LevelPieceKind::Ground:
        if (!piece.Hidden) DrawGround(*o, piece, shape);
        break;
      case LevelPieceKind::Obstacle:
      case LevelPieceKind::Decoration:
        if (!piece.Hidden) DrawShape(*o, piece, shape);
        break;
      case LevelPieceKind::Mover: {
        if (!piece.Hidden) DrawShape(*o, piece, shape);
        auto& mover = o->AddComponent<Mover>();
        mover.TargetPosition = piece.TargetPosition;
        mover.Time = piece.Time;
        movers.push_back(&mover);
        break;
      }
      case LevelPieceKind::Rotater: {
        if (!piece.Hidden) DrawShape(*o, piece, shape);
        auto& rotater = o->AddComponent<Rotater>();
        rotater.RotateSpeed = piece.RotateSpeed;
        rotater.Limit = piece.Limit;
        rotaters.push_back(&rotater);
        break;
      }
      case LevelPieceKind::CarRotater: {
        if (!piece.Hidden) DrawShape(*o, piece, shape);
        o->AddComponent<CarRotater>().Torque = piece.Torque;
        break;
      }
      case LevelPieceKind::Finish: {
        if (!piece.Hidden) FinishGate(*o, bounds);
        o->AddComponent<FinishPoint>().CheckpointAudioClip = RaceSounds::Checkpoint;
        break;
      }
      case LevelPieceKind::Accelerator:
        if (!piece.Hidden) Chevrons(*o, piece, bounds);
        break;
      case LevelPieceKind::CheckPoint: {
        auto& checkpoint = o->AddComponent<CheckPoint>();
        GameObject* marker = Child(*o, "CarStartPos", Vector3(bounds.Center(), 0));
        marker->AddComponent<SpriteRenderer>();
        checkpoint.CarStartPos = &marker->transform();
        GameObject* dev = Child(*o, "DevImage", Vector3(bounds.Center(), 0));
        checkpoint.DevImage = &dev->transform();
        if (!piece.Hidden && piece.Color) DrawShape(*o, piece, shape);
        break;
      }
      case LevelPieceKind::Gold: {
        auto& gold = o->AddComponent<Gold>();
        GameObject* coin = Child(*o, "Coin", Vector3(bounds.Center(), 0));
        auto& coinShape = coin->AddComponent<ShapeRenderer>();
        coinShape.SetCylinder(std::min(bounds.Size().x, bounds.Size().y) * 0.4f, 0.1f, 20);
        coinShape.SetMaterial(MaterialFor(piece));
        if (piece.Hidden) coinShape.SetEnabled(false);
        gold.CoinRenderer = &coinShape;
        gold.TriggerCollider = collider;
        gold.PickedParticle = &Sparkles(*o, "Picked", DefaultColor(LevelPieceKind::Gold), 16);
        break;
      }
      case LevelPieceKind::Key: {
        auto& key = o->AddComponent<Key>();
        GameObject* background = Child(*o, "Background", Vector3(bounds.Center(), 0));
        GameObject* model = Child(*background, "Model");
        const auto material = MaterialFor(piece);
        GameObject* ring = Child(*model, "Ring", Vector3(-0.15f, 0, 0));
        auto& ringShape = ring->AddComponent<ShapeRenderer>();
        ringShape.SetCylinder(0.14f, 0.06f, 16);
        ringShape.SetMaterial(material);
        GameObject* shaft = Child(*model, "Shaft", Vector3(0.1f, 0, 0));
        auto& shaftShape = shaft->AddComponent<ShapeRenderer>();
        shaftShape.SetBox(Vector3(0.36f, 0.06f, 0.06f));
        shaftShape.SetMaterial(material);
        GameObject* bit = Child(*model, "Bit", Vector3(0.24f, -0.07f, 0));
        auto& bitShape = bit->AddComponent<ShapeRenderer>();
        bitShape.SetBox(Vector3(0.06f, 0.1f, 0.06f));
        bitShape.SetMaterial(material);
        if (piece.Hidden) background->SetActive(false);
        key.RendererObject = model;
        key.BackgroundObject = background;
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
        GameObject* crate = Child(*o, "Crate", Vector3(bounds.Center(), 0));
        auto& crateShape = crate->AddComponent<ShapeRenderer>();
        crateShape.SetBox(Vector3(bounds.Size(), std::min(bounds.Size().x, 1.2f)));
        crateShape.SetMaterial(MaterialFor(piece));
        if (piece.Hidden) crateShape.SetEnabled(false);
        box.DisableObjects.push_back(&crateShape);
        GameObject* debris = Child(*o, "Debris", Vector3(bounds.Center(), 0));
        box.Rigidbodies = Debris(*debris, 6, bounds.Size(), piece.Color.value_or(DefaultColor(piece.Kind)),
                                 std::max(0.1f, bounds.Size().x * 0.3f));
        debris->SetActive(false);
        box.EnableObjects.push_back(debris);
        break;
      }
      case LevelPieceKind::EndGameMultiplier: {
        auto& wall = o->AddComponent<EndGameMultiplier>();
        const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
        GameObject* glass = Child(*o, "Glass", Vector3(bounds.Center(), 0));
        auto& glassShape = glass->AddComponent<ShapeRenderer>();
        glassShape.SetBox(Vector3(bounds.Size(), depth));
        glassShape.SetMaterial(MaterialFor(piece));
        if (piece.Hidden) glassShape.SetEnabled(false);
        GameObject* broken = Child(*o, "BrokenGlass", Vector3(bounds.Center(), 0));
        wall.BrokenGlasses = Debris(*broken, 9, bounds.Size(), piece.Color.value_or(DefaultColor(piece.Kind)),
                                    std::max(0.1f, bounds.Size().x * 0.8f));
        broken->SetActive(false);
        wall.Glass = glass;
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
        ps.emission().bursts = {ParticleBurst{0.0f, 40, 1, 0.01f}};
        ps.shape().shape = ParticleShape::Hemisphere;
        ps.shape().rotation = Vector3(-90, 0, 0);
        o->AddComponent<TriggerParticle>().ParticleSystem1 = &ps;
        if (piece.SelfDestruct) o->AddComponent<ExplodeParticle>();
        break;
      }
    }
  }

  // Two posts and a chequered banner across the top of the zone.
  void FinishGate(GameObject& object, const Bounds& b) {
    const auto post = Material::Create(Color::Rgb(60, 60, 66), "FinishPost");
    const auto white = Material::Create(Color::Rgb(245, 245, 245), "FinishWhite");
    const auto black = Material::Create(Color::Rgb(25, 25, 25), "FinishBlack");
    const float height = b.Size().y;
    for (int side = 0; side < 2; ++side) {
      const float x = side == 0 ? b.min.x : b.max.x;
      GameObject* p = Child(object, side == 0 ? "PostNear" : "PostFar", Vector3(x, b.Center().y, -1.2f));
      auto& shape = p->AddComponent<ShapeRenderer>();
      shape.SetBox(Vector3(0.15f, height, 0.15f));
      shape.SetMaterial(post);
      GameObject* q = Child(object, side == 0 ? "PostNearBack" : "PostFarBack", Vector3(x, b.Center().y, 1.2f));
      auto& back = q->AddComponent<ShapeRenderer>();
      back.SetBox(Vector3(0.15f, height, 0.15f));
      back.SetMaterial(post);
    }
    const int squares = std::max(2, static_cast<int>(std::lround(b.Size().x / 0.3f)));
    const float w = b.Size().x / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < squares; ++i) {
        GameObject* cell = Child(object, "Banner" + std::to_string(row) + "_" + std::to_string(i),
                                 Vector3(b.min.x + w * (static_cast<float>(i) + 0.5f),
                                         b.max.y - w * (static_cast<float>(row) + 0.5f), -1.2f));
        auto& shape = cell->AddComponent<ShapeRenderer>();
        shape.SetBox(Vector3(w, w, 0.05f));
        shape.SetMaterial((i + row) % 2 == 0 ? white : black);
      }
    }
  }

  // Arrows along the bottom of the zone, pointing forward.
  void Chevrons(GameObject& object, const LevelPiece& piece, const Bounds& b) {
    const auto material = MaterialFor(piece);
    const float depth = piece.Depth.value_or(DefaultDepth(piece.Kind));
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
};

}  // namespace

Level* LevelLoader::Build(Runtime& runtime, const LevelDocument& document, GameObject* parent,
                          const LevelLoadOptions& options) {
  Runtime::ConstructionScope scope(runtime);
  Builder builder(runtime, options);
  GameObject* root = runtime.CreateObject("Level" + std::to_string(document.Id), parent);
  std::map<std::string, GameObject*> objects;
  std::vector<Mover*> movers;
  std::vector<Rotater*> rotaters;
  for (const LevelPiece& piece : document.Pieces) builder.BuildPiece(*root, piece, objects, movers, rotaters);

  auto& level = root->AddComponent<Level>();
  level.Id = document.Id;
  level.Version = document.Version;
  if (document.FinishLinePoint) {
    GameObject* marker = builder.Child(*root, "FinishLine", Vector3(*document.FinishLinePoint, 0));
    level.FinishLine = &marker->transform();
  } else if (auto it = objects.find(document.FinishLineName); it != objects.end()) {
    level.FinishLine = &it->second->transform();
  }
  if (!document.EndGame.empty()) {
    if (auto it = objects.find(document.EndGame); it != objects.end()) level.EndGame = it->second;
  }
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

LevelLoadResult LevelLoader::LoadText(Runtime& runtime, std::string_view text, std::string_view fileName,
                                      GameObject* parent, const LevelLoadOptions& options) {
  LevelLoadResult result;
  IoResult<LevelDocument> parsed = LevelParser::Parse(text, fileName);
  if (!parsed.ok()) {
    result.error = parsed.error;
    runtime.log().Error(result.error);
    return result;
  }
  result.level = Build(runtime, parsed.value, parent, options);
  return result;
}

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
