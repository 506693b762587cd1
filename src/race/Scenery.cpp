/*
 * Fills the space around a level's track with hills, trees, rocks, clouds and bushes, plus the
 * ground apron at the start. Update watches the level and the ground height; when either changes,
 * Rebuild throws away _root, measures the drawn track and builds the props that need only its
 * span. The apron and the front props need road heights from raycasts, so they wait until the
 * colliders answer. The static layout functions touch no scene objects: they return plain data,
 * which Build and BuildApron turn into shapes.
 */
#include "race/Scenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "race/GameplayController.h"
#include "race/GroundPlane.h"
#include "race/Level.h"

namespace orvane {

using namespace platform;

namespace {

// A small fixed generator: the same numbers on every platform and library, unlike the
// standard distributions.
class Dice {
 public:
  // Unsigned 64-bit products wrap, which the mixing here and in Between relies on.
  explicit Dice(std::uint32_t seed) : _state(0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ull)) {}
  float Between(float lo, float hi) {
    _state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so unit runs from 0 to just below 1.
    const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * unit;
  }

 private:
  std::uint64_t _state;
};

// The track's drawn x range and its highest point; none when it draws nothing.
bool TrackSpan(const GameObject& level, float& xMin, float& xMax, float& top) {
  bool any = false;
  std::vector<Vector3> points;
  for (ShapeRenderer* shape : level.GetComponentsInChildren<ShapeRenderer>(true)) {
    const glm::mat4 toWorld = shape->transform().localToWorldMatrix();
    // Only where the track reaches matters: its pieces need no triangles for that.
    points.clear();
    shape->AppendVertexPositions(points);
    for (const Vector3& v : points) {
      const glm::vec4 w = toWorld * glm::vec4(v, 1.0f);
      // The first point sets all three values, so the caller's starting numbers do not leak into
      // the span.
      xMin = any ? std::min(xMin, w.x) : w.x;
      xMax = any ? std::max(xMax, w.x) : w.x;
      top = any ? std::max(top, w.y) : w.y;
      any = true;
    }
  }
  return any;
}

}  // namespace

// One generator feeds the four layers in turn, so an extra draw shifts everything after it. Draws
// inside a braced Prop run left to right by the language's rules, which keeps the sequence the
// same for every compiler.
std::vector<Scenery::Prop> Scenery::Layout(std::uint32_t seed, float xMin, float xMax) {
  std::vector<Prop> props;
  Dice dice(seed);
  // Reach past both ends: the camera sees ahead of the car and behind the start.
  const float from = xMin - 40.0f, to = xMax + 80.0f;
  for (float x = from + dice.Between(0, 30); x < to; x += dice.Between(24, 44)) {
    props.push_back(Prop{Kind::FarHill, x, FarHillZ + dice.Between(-2, 2), dice.Between(40, 70), dice.Between(14, 26)});
  }
  for (float x = from + dice.Between(0, 20); x < to; x += dice.Between(16, 30)) {
    props.push_back(Prop{Kind::NearHill, x, NearHillZ + dice.Between(-1.5f, 1.5f), dice.Between(24, 40),
                         dice.Between(9, 16)});
  }
  for (float x = from + dice.Between(0, 6); x < to; x += dice.Between(5, 12)) {
    const bool rock = dice.Between(0, 1) < 0.3f;
    const float z = dice.Between(MidNear, MidFar);
    if (rock) {
      props.push_back(Prop{Kind::Rock, x, z, dice.Between(3, 6), dice.Between(5, 10)});
    } else {
      // Drawn ahead of the Prop because the width depends on it: a height of 16 gives a width
      // between 6.08 and 8.
      const float height = dice.Between(12, 19);
      props.push_back(Prop{Kind::Tree, x, z, height * dice.Between(0.38f, 0.5f), height});
    }
  }
  for (float x = from + dice.Between(0, 40); x < to; x += dice.Between(30, 60)) {
    const float width = dice.Between(9, 18);
    props.push_back(Prop{Kind::Cloud, x, CloudZ + dice.Between(-3, 3), width, width * dice.Between(0.25f, 0.4f),
                         dice.Between(10, 18)});
  }
  return props;
}

std::vector<Scenery::Prop> Scenery::FrontLayout(std::uint32_t seed, float xMin, float xMax) {
  std::vector<Prop> props;
  // A changed seed gives the front its own sequence, so editing it leaves Layout's props where
  // they are.
  Dice dice(seed ^ 0x5bd1e995u);
  for (float x = std::max(xMin, FrontFrom) + dice.Between(0, 8); x < xMax; x += dice.Between(7, 15)) {
    const bool rock = dice.Between(0, 1) < 0.35f;
    props.push_back(Prop{rock ? Kind::Rock : Kind::Bush, x, dice.Between(FrontFar, FrontNear),
                         rock ? dice.Between(0.8f, 1.3f) : dice.Between(0.5f, 0.9f), dice.Between(0, 3)});
  }
  return props;
}

Scenery::Prop Scenery::FrontSize(const Prop& prop, float roadTop, float groundTop) {
  Prop sized = prop;
  // With the road at 2, the plane at -6 and an extra gap of 1, the height is 2 - 1.5 - 1 + 6 =
  // 5.5; a ratio of 0.8 then makes the width 4.4.
  sized.height = roadTop - FrontClearance - prop.height - groundTop;
  sized.width = std::min(FrontMaxWidth, std::max(0.0f, sized.height) * prop.width);
  return sized;
}

std::vector<Vector2> Scenery::ApronOutline(const std::vector<std::optional<float>>& roadTops, float floor) {
  std::vector<Vector2> top;
  for (std::size_t i = 0; i < roadTops.size(); ++i) {
    // Sample 24, for example, lies at -12 + 0.5 * 24 = 0.
    top.emplace_back(ApronFrom + ApronStep * static_cast<float>(i), roadTops[i].value_or(floor));
  }
  if (top.empty()) return {};
  // Counter-clockwise: the foot first, then the top from right to left.
  std::vector<Vector2> outline{{top.front().x - ApronFall, floor}, {top.back().x + ApronFall, floor}};
  outline.insert(outline.end(), top.rbegin(), top.rend());
  return outline;
}

bool Scenery::OnApron(const Prop& prop) {
  if (prop.kind != Kind::Tree && prop.kind != Kind::Rock) return false;
  // A tree 6 wide at x 16 has a reach of 4 and so comes back to 12, inside the apron's right foot
  // at 14: it is left out.
  const float reach = prop.width * 0.5f + 1.0f;
  return prop.x + reach > ApronFrom - ApronFall && prop.x - reach < ApronTo + ApronFall &&
         prop.z - reach < ApronBack;
}

namespace {

// The road's top at x, cast from high above; bodies (the car, boxes) are looked through, only the
// static track counts. None where no track is under x.
std::optional<float> RoadTop(const PhysicsWorld& world, float x, float groundTop) {
  float from = 200.0f;
  // Eight bodies hit in a row count as no road.
  for (int tries = 0; tries < 8; ++tries) {
    auto hit = world.RaycastDown(Vector2(x, from), from - groundTop);
    if (!hit) return std::nullopt;
    if (hit->rigidbody == nullptr) return hit->point.y;
    // Starts again just under the body that was hit, or the next ray could meet the same surface.
    from = hit->point.y - 0.01f;
  }
  return std::nullopt;
}

}  // namespace

void Scenery::BuildFront(float groundTop, float trackTop) {
  const auto* world = runtime().Find<PhysicsWorld>();
  if (_root == nullptr || world == nullptr) return;
  // These props are numbered from 10001, which keeps their names apart from Layout's, counted up
  // from 0.
  std::uint32_t index = 10000;
  for (const Prop& prop : FrontLayout(_seed, _xMin, _xMax)) {
    ++index;
    std::optional<float> lowest;
    // Looks 4.5 to each side, half the greatest width plus 0.5, so the lowest road found holds for
    // whatever width FrontSize settles on.
    const float reach = FrontMaxWidth * 0.5f + 0.5f;
    for (float x = prop.x - reach; x <= prop.x + reach; x += 0.5f) {
      if (auto top = RoadTop(*world, x, groundTop)) lowest = lowest ? std::min(*lowest, *top) : *top;
    }
    // Over a gap with no road beside it there is nothing to stand in front of.
    if (!lowest) continue;
    const Prop sized = FrontSize(prop, *lowest, groundTop);
    if (sized.height < 1.0f) continue;
    Build(*_root, sized, groundTop, trackTop, index);
  }
}

// True means there is nothing left to wait for, whether or not an apron was built; Update then
// goes on to the front props and stops asking.
bool Scenery::BuildApron(float groundTop) {
  if (_root == nullptr || GroundMaterial == nullptr) return true;
  const auto* world = runtime().Find<PhysicsWorld>();
  if (world == nullptr) return true;
  auto roadTop = [&](float x) { return RoadTop(*world, x, groundTop); };
  // Not even the start under the car yet: the level's colliders come in with its first step. A
  // level with no ground there gets no apron, after a few frames' look.
  if (!roadTop(0.0f)) return ++_apronLooks >= ApronLooks;
  std::vector<std::optional<float>> tops;
  // The small tolerance keeps the last sample at ApronTo: 41 in all, from -12 to 8.
  for (float x = ApronFrom; x <= ApronTo + 0.001f; x += ApronStep) tops.push_back(roadTop(x));
  const std::vector<Vector2> outline = ApronOutline(tops, groundTop);
  GameObject* apron = runtime().CreateObject("Apron", _root);
  // The outline is already in world x and y, so only the depth is offset: the middle of 1.9 and
  // 6.2 is 4.05.
  apron->transform().SetPosition(Vector3(0, 0, 0.5f * (ApronFront + ApronBack)));
  auto& body = apron->AddComponent<ShapeRenderer>();
  body.SetPolygon(outline, ApronBack - ApronFront);
  body.SetMaterial(GroundMaterial);
  return true;
}

void Scenery::Update() {
  const Level* level = GameplayController != nullptr ? GameplayController->CurrentLevel() : nullptr;
  const float groundTop =
      Ground != nullptr ? Ground->transform().position().y + 0.5f * Ground->Thickness : transform().position().y;
  // Exact comparison: the slightest change of ground height lays everything out again.
  if (!(_built && level == _builtFor.Get() && groundTop == _builtGround)) Rebuild(level, groundTop);
  if (!_apronBuilt) {
    _apronBuilt = BuildApron(groundTop);
    // The front holds only rocks and bushes, which stand on the plane, so Build does not use the
    // track top passed here.
    if (_apronBuilt) BuildFront(groundTop, groundTop);
  }
}

void Scenery::Rebuild(const Level* level, float groundTop) {
  // Recorded ahead of the early return below, so a level that draws nothing counts as built and is
  // not measured again every frame.
  _built = true;
  _builtFor = level != nullptr ? level->RefAs<Level>() : ObjectRef<Level>();
  _builtGround = groundTop;
  _apronBuilt = false;
  _apronLooks = 0;
  if (_root != nullptr) runtime().Destroy(_root);
  _root = nullptr;
  float xMin = 0, xMax = 0, top = 0;
  if (level == nullptr || !TrackSpan(level->gameObject(), xMin, xMax, top)) return;
  _root = runtime().CreateObject("SceneryLayout", &gameObject());
  // The unsigned product wraps and throws neighbouring level numbers far apart: 1 and 2 give
  // 2654435761 and 1013904226.
  const auto seed = static_cast<std::uint32_t>(level->Id) * 2654435761u;
  _seed = seed;
  _xMin = xMin;
  _xMax = xMax;
  std::uint32_t index = 0;
  for (const Prop& prop : Layout(seed, xMin, xMax)) {
    // Props left out still use up a number, so the names and hill shapes of the rest do not depend
    // on the apron.
    if (!OnApron(prop)) Build(*_root, prop, groundTop, top, index);
    ++index;
  }
}

void Scenery::Build(GameObject& root, const Prop& prop, float groundTop, float trackTop, std::uint32_t index) {
  GameObject* object = runtime().CreateObject("Prop" + std::to_string(index), &root);
  const float foot = prop.kind == Kind::Cloud ? trackTop + prop.y : groundTop;
  object->transform().SetPosition(Vector3(prop.x, foot, prop.z));
  const float w = prop.width * 0.5f, h = prop.height;
  auto part = [&](const std::vector<Vector2>& outline, float depth, const std::shared_ptr<Material>& material,
                  float y = 0) {
    GameObject* piece = runtime().CreateObject("Part", object);
    piece->transform().SetLocalPosition(Vector3(0, y, 0));
    auto& shape = piece->AddComponent<ShapeRenderer>();
    shape.SetPolygon(outline, depth);
    shape.SetMaterial(material);
  };
  switch (prop.kind) {
    case Kind::FarHill:
    case Kind::NearHill: {
      // A low-poly hill: a broad foot, a shoulder either side of an off-centre top.
      const auto& material = prop.kind == Kind::FarHill ? FarHillMaterial : NearHillMaterial;
      // Moves the peak off centre by at most a quarter of the half width: index 0 gives -0.25,
      // index 1 gives 0.618 * 0.5 - 0.25 = 0.059.
      const float top = std::fmod(static_cast<float>(index) * 0.618f, 1.0f) * 0.5f - 0.25f;
      part({{-w, 0}, {w, 0}, {w * 0.55f, h * 0.55f}, {w * top, h}, {-w * 0.5f, h * 0.7f}}, 6.0f, material);
      break;
    }
    case Kind::Rock:
      // A negative z marks a rock in front of the track, which has to be thin to stay clear of the
      // ground body's face at z -2.
      part({{-w, 0}, {w, 0}, {w * 0.8f, h * 0.6f}, {w * 0.2f, h}, {-w * 0.6f, h * 0.85f}}, prop.z < 0 ? FrontDepth : 3.0f,
           RockMaterial);
      break;
    case Kind::Bush:
      // A low-poly shrub, rounder than a tree crown.
      part({{-w, 0}, {w, 0}, {w * 0.9f, h * 0.5f}, {w * 0.45f, h}, {-w * 0.25f, h * 0.92f}, {-w * 0.85f, h * 0.5f}},
           FrontDepth, FoliageMaterial);
      break;
    case Kind::Cloud:
      // A flat-bottomed low-poly puff.
      part({{-w, 0}, {w, 0}, {w * 0.8f, h * 0.55f}, {w * 0.35f, h * 0.8f}, {w * 0.05f, h}, {-w * 0.4f, h * 0.9f},
            {-w * 0.75f, h * 0.5f}},
           2.0f, CloudMaterial);
      break;
    case Kind::Tree: {
      // Trunk, then two tiers of needles.
      const float trunk = std::max(0.3f, w * 0.12f);
      // The parts overlap so no gap shows: at height 16 the trunk ends at 6.4, the lower tier
      // spans 4 to 12.8 and the upper 9.6 to 16.
      part({{-trunk, 0}, {trunk, 0}, {trunk, h * 0.4f}, {-trunk, h * 0.4f}}, trunk * 2.0f, TrunkMaterial);
      part({{-w, 0}, {w, 0}, {0, h * 0.55f}}, w * 1.2f, FoliageMaterial, h * 0.25f);
      part({{-w * 0.7f, 0}, {w * 0.7f, 0}, {0, h * 0.4f}}, w * 0.9f, FoliageMaterial, h * 0.6f);
      break;
    }
  }
}

}  // namespace orvane
