/*
 * Builds the game's cars in code, from tables of shapes and colours to complete objects. A car id
 * picks a style, a paint and a name; MakeDesign joins them and derives the collision outline, the
 * roof sensor and the exhaust position. Designs keeps the results for the whole run, and
 * MakeTemplate wraps a design in a recipe that calls BuildCar on a given root. BuildCar puts the
 * physics on the root and its collider children, gathers the visible body under one shell and adds
 * Car near the end, once the parts it points to exist.
 */
#include "scenes/CarTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "race/AudioSource.h"
#include "race/Car.h"
#include "race/CarShadow.h"
#include "race/CarStuckDetector.h"
#include "race/CarTopPart.h"
#include "race/RaceSounds.h"
#include "race/RotateCountText.h"
#include "race/WheelSpinner.h"

namespace orvane {

using namespace platform;

namespace {

using Outline = std::vector<Vector2>;

// The entries of Styles fill these fields by position, so adding or moving a field means changing
// every entry. Coordinates are the car's own, with the nose towards positive x.
struct Style {
  const char* name;
  // May have dents, as where the hatch's bonnet meets its windscreen. It is drawn as it stands,
  // while the collider uses a convex version.
  Outline body;
  Outline cabin;
  // May be empty, as for the sedan; BuildCar then leaves the part out.
  Outline accent;
  float wheelRadius;
  // Places both the wheel's collider and its two models, so physics and picture stay together.
  Vector2 backWheel;
  Vector2 frontWheel;
};

// Seven body styles; every car is one of them in its own colours.
const std::vector<Style>& Styles() {
  // A function static is built once, on the first call, so the reference handed out stays valid
  // for the rest of the run.
  static const std::vector<Style> styles = {
      {"hatch",
       {{-0.95f, -0.32f}, {0.95f, -0.32f}, {1.0f, -0.05f}, {0.9f, 0.12f}, {0.45f, 0.18f}, {0.15f, 0.5f},
        {-0.75f, 0.52f}, {-0.95f, 0.2f}},
       {{0.36f, 0.2f}, {0.12f, 0.45f}, {-0.66f, 0.46f}, {-0.72f, 0.22f}},
       {{-0.95f, -0.12f}, {1.0f, -0.12f}, {1.0f, -0.04f}, {-0.95f, -0.04f}},
       0.3f, {-0.6f, -0.3f}, {0.62f, -0.3f}},
      {"sedan",
       {{-1.0f, -0.3f}, {1.0f, -0.3f}, {1.05f, -0.02f}, {0.55f, 0.12f}, {0.25f, 0.44f}, {-0.45f, 0.46f},
        {-0.75f, 0.16f}, {-1.02f, 0.1f}},
       {{0.45f, 0.15f}, {0.22f, 0.39f}, {-0.4f, 0.4f}, {-0.62f, 0.16f}},
       {},
       0.29f, {-0.62f, -0.3f}, {0.64f, -0.3f}},
      {"pickup",
       {{-1.0f, -0.32f}, {1.0f, -0.32f}, {1.03f, 0.02f}, {0.7f, 0.12f}, {0.4f, 0.15f}, {0.28f, 0.5f},
        {-0.22f, 0.5f}, {-0.26f, 0.1f}, {-1.0f, 0.1f}},
       {{0.31f, 0.19f}, {0.22f, 0.44f}, {-0.16f, 0.44f}, {-0.16f, 0.19f}},
       {{-1.0f, 0.1f}, {-0.26f, 0.1f}, {-0.26f, 0.16f}, {-1.0f, 0.16f}},
       0.32f, {-0.6f, -0.3f}, {0.62f, -0.3f}},
      {"van",
       {{-0.95f, -0.32f}, {0.95f, -0.32f}, {1.0f, 0.1f}, {0.75f, 0.5f}, {-0.95f, 0.55f}},
       {{0.72f, 0.16f}, {0.6f, 0.45f}, {0.12f, 0.47f}, {0.12f, 0.18f}},
       {{-0.95f, -0.05f}, {1.0f, -0.05f}, {1.0f, 0.03f}, {-0.95f, 0.03f}},
       0.29f, {-0.6f, -0.3f}, {0.6f, -0.3f}},
      {"sports",
       {{-1.0f, -0.3f}, {1.05f, -0.3f}, {1.05f, -0.15f}, {0.4f, 0.1f}, {0.05f, 0.36f}, {-0.6f, 0.37f},
        {-1.0f, 0.12f}},
       {{0.3f, 0.12f}, {0.04f, 0.32f}, {-0.52f, 0.33f}, {-0.7f, 0.14f}},
       {{-1.04f, 0.12f}, {-0.82f, 0.12f}, {-0.86f, 0.32f}, {-1.07f, 0.32f}},
       0.29f, {-0.62f, -0.3f}, {0.66f, -0.3f}},
      {"buggy",
       {{-0.9f, -0.3f}, {0.9f, -0.3f}, {1.0f, -0.1f}, {0.6f, 0.1f}, {0.35f, 0.12f}, {0.2f, 0.5f},
        {-0.42f, 0.5f}, {-0.55f, 0.12f}, {-0.95f, 0.02f}},
       {{0.26f, 0.16f}, {0.15f, 0.44f}, {-0.36f, 0.44f}, {-0.46f, 0.16f}},
       {{-0.44f, 0.46f}, {0.22f, 0.46f}, {0.2f, 0.52f}, {-0.42f, 0.52f}},
       0.34f, {-0.62f, -0.32f}, {0.64f, -0.32f}},
      {"rally",
       {{-0.95f, -0.32f}, {0.95f, -0.32f}, {1.0f, 0.08f}, {0.5f, 0.15f}, {0.35f, 0.5f}, {-0.9f, 0.52f},
        {-0.98f, 0.1f}},
       {{0.3f, 0.19f}, {0.22f, 0.45f}, {-0.8f, 0.46f}, {-0.8f, 0.2f}},
       {{-0.2f, 0.52f}, {0.3f, 0.52f}, {0.3f, 0.56f}, {-0.2f, 0.56f}},
       0.33f, {-0.6f, -0.32f}, {0.62f, -0.32f}},
  };
  return styles;
}

// Windows, tyres and hubs are not painted from here; their colours are fields of the design that
// MakeDesign leaves alone.
struct Paint {
  Color body;
  Color accent;
};

// One paint per car id.
const std::array<Paint, CarTemplates::CarCount>& Paints() {
  // The index is the car id. The 28 paints spread over seven styles, so each style appears in four
  // of them.
  static const std::array<Paint, CarTemplates::CarCount> paints = {{
      {Color::Rgb(222, 60, 52), Color::Rgb(245, 245, 245)},   {Color::Rgb(52, 110, 220), Color::Rgb(250, 250, 250)},
      {Color::Rgb(70, 170, 80), Color::Rgb(240, 230, 120)},   {Color::Rgb(245, 200, 40), Color::Rgb(40, 40, 40)},
      {Color::Rgb(240, 130, 40), Color::Rgb(30, 30, 30)},     {Color::Rgb(140, 70, 200), Color::Rgb(255, 210, 60)},
      {Color::Rgb(30, 160, 160), Color::Rgb(250, 250, 250)},  {Color::Rgb(235, 110, 170), Color::Rgb(255, 255, 255)},
      {Color::Rgb(236, 236, 232), Color::Rgb(220, 40, 40)},   {Color::Rgb(44, 44, 50), Color::Rgb(240, 190, 40)},
      {Color::Rgb(150, 210, 50), Color::Rgb(30, 60, 30)},     {Color::Rgb(30, 45, 110), Color::Rgb(250, 170, 40)},
      {Color::Rgb(130, 85, 50), Color::Rgb(230, 210, 170)},   {Color::Rgb(170, 175, 185), Color::Rgb(40, 90, 200)},
      {Color::Rgb(40, 200, 230), Color::Rgb(20, 20, 60)},     {Color::Rgb(210, 40, 170), Color::Rgb(250, 250, 250)},
      {Color::Rgb(212, 170, 60), Color::Rgb(60, 40, 20)},     {Color::Rgb(120, 25, 40), Color::Rgb(240, 200, 120)},
      {Color::Rgb(120, 130, 50), Color::Rgb(230, 225, 190)},  {Color::Rgb(110, 180, 240), Color::Rgb(255, 255, 255)},
      {Color::Rgb(250, 120, 100), Color::Rgb(40, 40, 40)},    {Color::Rgb(75, 50, 160), Color::Rgb(120, 230, 230)},
      {Color::Rgb(120, 225, 180), Color::Rgb(30, 80, 60)},    {Color::Rgb(200, 20, 40), Color::Rgb(20, 20, 20)},
      {Color::Rgb(60, 64, 70), Color::Rgb(250, 90, 30)},      {Color::Rgb(30, 190, 170), Color::Rgb(250, 230, 80)},
      {Color::Rgb(250, 170, 20), Color::Rgb(120, 30, 20)},    {Color::Rgb(160, 60, 230), Color::Rgb(250, 250, 250)},
  }};
  return paints;
}

// Indexed by car id, like the paints. A std::array accepts fewer entries than its size and fills
// the rest with null pointers, so raising CarCount calls for new names here and new paints above.
constexpr std::array<const char*, CarTemplates::CarCount> Names = {
    "Pebble", "Scout",   "Hopper", "Bolt",    "Mule",    "Comet",    "Badger",  "Viper",  "Drifter", "Rambler",
    "Falcon", "Tornado", "Buster", "Nomad",   "Raptor",  "Blaze",    "Phantom", "Thunder", "Razor",  "Cyclone",
    "Titan",  "Meteor",  "Vortex", "Inferno", "Stingray", "Eclipse", "Nova",    "Apex",
};

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, zero on a
// straight line. For (0, 0), (1, 0) and (0, 1) it is 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull (monotone chain).
Outline ConvexHull(Outline points) {
  // The order by x, then y, is what lets one sweep each way find the hull.
  std::sort(points.begin(), points.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Room for both sweeps; k counts the corners kept so far.
  Outline hull(points.size() * 2);
  std::size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The way back, from the last point but one to the first, builds the upper side. The bound in
  // lower stops it from popping corners of the finished lower side. Both sweeps pop at zero as
  // well as below, which drops points lying on a straight edge.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    const Vector2& p = points[i];
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The return sweep ends on the starting point, so the repeated last corner is cut off.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// The engine takes at most 8 corners: drop the corner whose removal loses the least area.
Outline LimitCorners(Outline hull, std::size_t max) {
  while (hull.size() > max) {
    std::size_t best = 0;
    float bestArea = 1e9f;
    for (std::size_t i = 0; i < hull.size(); ++i) {
      // Adding the size keeps the unsigned index from dropping below zero: corner 0 gets the last
      // corner as its neighbour.
      const Vector2& a = hull[(i + hull.size() - 1) % hull.size()];
      const Vector2& c = hull[(i + 1) % hull.size()];
      // Removing corner i cuts off the triangle it forms with its neighbours. This is twice that
      // area, which ranks the corners just as well.
      const float area = std::fabs(Cross(a, hull[i], c));
      if (area < bestArea) {
        bestArea = area;
        best = i;
      }
    }
    // One corner a round, since each removal changes the triangles of the two corners beside it.
    hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return hull;
}

// The id must lie between 0 and CarCount - 1. Car 9, for example, takes style 9 % 7 = 2, the
// pickup, with the tenth paint and the name Rambler. Fields not set here, such as the mass, keep
// the values a new CarDesign has.
CarDesign MakeDesign(int id) {
  const Style& style = Styles()[static_cast<std::size_t>(id) % Styles().size()];
  const Paint& paint = Paints()[static_cast<std::size_t>(id)];
  CarDesign d;
  d.CarId = id;
  d.CarName = Names[static_cast<std::size_t>(id)];
  d.StoreSprite = "CarSprite" + std::to_string(id);
  d.BodyOutline = style.body;
  d.CabinOutline = style.cabin;
  d.AccentOutline = style.accent;
  d.BodyColor = paint.body;
  d.AccentColor = paint.accent;
  d.WheelRadius = style.wheelRadius;
  d.BackWheel = style.backWheel;
  d.FrontWheel = style.frontWheel;
  // The hull makes the outline convex, and dropping corners from a convex shape leaves it convex,
  // so this order gives the collider a valid polygon.
  d.ChassisOutline = LimitCorners(ConvexHull(style.body), 8);

  // The roof sensor covers the top of the shell and stands a little above it, so it meets the
  // ground when the car lies on its roof.
  float top = -1e9f;
  for (const Vector2& p : style.body) top = std::max(top, p.y);
  float left = 1e9f, right = -1e9f;
  for (const Vector2& p : style.body) {
    // Only corners within 0.1 of the top count as roof. For the hatch these lie at x -0.75 and
    // 0.15, giving a centre of -0.3 and a width of 0.9 * 0.9 = 0.81.
    if (p.y < top - 0.1f) continue;
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  // Centred 0.02 above the top and 0.12 high, the sensor reaches 0.08 over the shell.
  d.RoofCenter = Vector2((left + right) * 0.5f, top + 0.02f);
  d.RoofSize = Vector2(std::max(0.3f, (right - left) * 0.9f), 0.12f);
  float back = 1e9f;
  for (const Vector2& p : style.body) back = std::min(back, p.x);
  d.ExhaustPosition = Vector2(back, -0.2f);
  return d;
}

// The camera keeps the car in focus at every speed, so the world's distance fog never touches it:
// at race distance the fog would leave about half of its paint.
std::shared_ptr<Material> MakeMaterial(const Color& color, const std::string& name) {
  auto material = Material::Create(color, name);
  material->SetFogged(false);
  return material;
}

// The position is relative to the parent, so parts placed this way follow the car.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = {0, 0, 0}) {
  GameObject* child = parent.runtime().CreateObject(name, &parent);
  child->transform().SetLocalPosition(localPosition);
  return child;
}

void Extruded(GameObject& object, const Outline& outline, float depth, const std::shared_ptr<Material>& material) {
  auto& shape = object.AddComponent<ShapeRenderer>();
  shape.SetPolygon(outline, depth);
  shape.SetMaterial(material);
}

// Picture only, with no collider. Hub and spoke are children of the object that WheelSpinner
// turns, so they go round with the tyre. The body passed in must be that of the same car, as the
// spinner takes its speed from it.
void BuildWheelVisual(GameObject& body, const std::string& name, const Vector3& position, float radius,
                      Rigidbody2D& rigidbody, const std::shared_ptr<Material>& tyre,
                      const std::shared_ptr<Material>& hub) {
  GameObject* wheel = Child(body, name, position);
  auto& spinner = wheel->AddComponent<WheelSpinner>();
  spinner.Body = &rigidbody;
  spinner.Radius = radius;
  auto& tyreShape = wheel->AddComponent<ShapeRenderer>();
  tyreShape.SetCylinder(radius, 0.22f, 20);
  tyreShape.SetMaterial(tyre);
  GameObject* cap = Child(*wheel, "Hub");
  auto& capShape = cap->AddComponent<ShapeRenderer>();
  // Tyre, hub and spoke are 0.22, 0.24 and 0.25 thick: each stands out a little further than the
  // one before, so they do not share a face and flicker.
  capShape.SetCylinder(radius * 0.45f, 0.24f, 12);
  capShape.SetMaterial(hub);
  // A spoke, so the turning shows.
  GameObject* spoke = Child(*wheel, "Spoke");
  auto& spokeShape = spoke->AddComponent<ShapeRenderer>();
  // A length of 1.5 times the radius stays within the tyre, whose diameter is twice the radius.
  spokeShape.SetBox(Vector3(radius * 1.5f, radius * 0.22f, 0.25f));
  spokeShape.SetMaterial(hub);
}

// Left stopped, as playOnAwake is off; BuildCar hands it to Car as ExhaustParticle.
ParticleSystem& Exhaust(GameObject& root, const CarDesign& d) {
  GameObject* object = Child(root, "Exhaust", Vector3(d.ExhaustPosition, 0.2f));
  auto& ps = object->AddComponent<ParticleSystem>();
  ps.main().looping = true;
  ps.main().playOnAwake = false;
  ps.main().duration = 1.0f;
  ps.main().startLifetime = FloatRange(0.3f, 0.5f);
  ps.main().startSpeed = FloatRange(0.8f, 1.5f);
  ps.main().startSize = FloatRange(0.1f, 0.2f);
  ps.main().startColor = ColorRange(Color::Rgb(150, 150, 155, 200), Color::Rgb(210, 210, 215, 160));
  // World space leaves the puffs where they came out instead of dragging them along with the car.
  ps.main().simulationSpace = ParticleSimulationSpace::World;
  // At 40 a second and at most 0.5 seconds of life, about 20 puffs are alive at once, well below
  // this cap.
  ps.main().maxParticles = 60;
  ps.emission().rateOverTime = FloatRange(40.0f);
  ps.shape().shape = ParticleShape::Cone;
  ps.shape().angle = 15.0f;
  ps.shape().radius = 0.03f;
  ps.shape().rotation = Vector3(0, -90, 0);  // out of the back
  ps.overLifetime().sizeEnabled = true;
  ps.overLifetime().sizeStart = 0.6f;
  ps.overLifetime().sizeEnd = 1.6f;
  ps.overLifetime().colorEnabled = true;
  ps.overLifetime().colorStart = Color::White();
  ps.overLifetime().colorEnd = Color::White().WithAlpha(0.0f);
  return ps;
}

// Hangs on the root and not on the shell, so hiding the shell does not hide the blast as well.
ParticleSystem& Explosion(GameObject& root) {
  GameObject* object = Child(root, "Explosion", Vector3(0, 1, 0));
  auto& ps = object->AddComponent<ParticleSystem>();
  ps.main().looping = false;
  ps.main().playOnAwake = false;
  ps.main().duration = 0.5f;
  ps.main().startLifetime = FloatRange(0.5f, 1.0f);
  ps.main().startSpeed = FloatRange(2.0f, 6.0f);
  ps.main().startSize = FloatRange(0.25f, 0.6f);
  ps.main().startColor = ColorRange(Color::Rgb(255, 200, 60), Color::Rgb(230, 60, 20));
  ps.main().gravityModifier = 0.3f;
  ps.main().simulationSpace = ParticleSimulationSpace::World;
  ps.main().maxParticles = 80;
  // Nothing streams out; the particles come from the burst alone.
  ps.emission().rateOverTime = FloatRange(0.0f);
  ps.emission().bursts = {ParticleBurst{0.0f, 50, 1, 0.01f}};
  ps.shape().shape = ParticleShape::Sphere;
  ps.shape().radius = 0.4f;
  ps.overLifetime().colorEnabled = true;
  ps.overLifetime().colorStart = Color::White();
  ps.overLifetime().colorEnd = Color::Rgb(60, 60, 60, 0);
  // Burning bits shrink as they cool; the smoke swells and thins out.
  ps.overLifetime().sizeEnabled = true;
  ps.overLifetime().sizeStart = 1.0f;
  ps.overLifetime().sizeEnd = 0.35f;
  // The smoke is a system of its own below the fire. Only the fire is returned and given to Car,
  // so playing the effect has to take in child systems for the smoke to appear.
  GameObject* smokeObject = Child(*object, "Smoke");
  auto& smoke = smokeObject->AddComponent<ParticleSystem>();
  smoke.main().looping = false;
  smoke.main().playOnAwake = false;
  smoke.main().duration = 0.8f;
  smoke.main().startLifetime = FloatRange(1.0f, 1.6f);
  smoke.main().startSpeed = FloatRange(0.5f, 1.5f);
  smoke.main().startSize = FloatRange(0.5f, 0.9f);
  smoke.main().startColor = ColorRange(Color::Rgb(70, 70, 70, 200), Color::Rgb(30, 30, 30, 180));
  // Negative, so the smoke drifts upwards while the fire's bits are pulled down.
  smoke.main().gravityModifier = -0.05f;
  smoke.main().simulationSpace = ParticleSimulationSpace::World;
  smoke.emission().rateOverTime = FloatRange(0.0f);
  smoke.emission().bursts = {ParticleBurst{0.05f, 20, 1, 0.01f}};
  smoke.shape().shape = ParticleShape::Hemisphere;
  smoke.shape().radius = 0.5f;
  smoke.overLifetime().sizeEnabled = true;
  smoke.overLifetime().sizeStart = 0.7f;
  smoke.overLifetime().sizeEnd = 1.8f;
  smoke.overLifetime().colorEnabled = true;
  smoke.overLifetime().colorStart = Color::White();
  smoke.overLifetime().colorEnd = Color::White().WithAlpha(0.0f);
  return ps;
}

// A single burst, like the explosion, left stopped until it is played through Car's
// ConfettiParticle.
ParticleSystem& Confetti(GameObject& root) {
  GameObject* object = Child(root, "Confetti", Vector3(0, 0.8f, 0));
  auto& ps = object->AddComponent<ParticleSystem>();
  ps.main().looping = false;
  ps.main().playOnAwake = false;
  ps.main().duration = 0.6f;
  ps.main().startLifetime = FloatRange(1.2f, 2.0f);
  ps.main().startSpeed = FloatRange(4.0f, 7.0f);
  ps.main().startSize = FloatRange(0.08f, 0.16f);
  ps.main().startColor = ColorRange(Color::Rgb(255, 60, 90), Color::Rgb(60, 200, 255));
  ps.main().gravityModifier = 0.5f;
  ps.main().simulationSpace = ParticleSimulationSpace::World;
  ps.main().maxParticles = 120;
  ps.emission().rateOverTime = FloatRange(0.0f);
  ps.emission().bursts = {ParticleBurst{0.0f, 80, 1, 0.01f}};
  ps.shape().shape = ParticleShape::Cone;
  ps.shape().angle = 35.0f;
  ps.shape().radius = 0.3f;
  ps.shape().rotation = Vector3(-90, 0, 0);  // upwards
  // Full colour on the way up, gone by the time it lands.
  ps.overLifetime().colorEnabled = true;
  ps.overLifetime().colorStart = Color::White();
  ps.overLifetime().colorEnd = Color::White().WithAlpha(0.0f);
  return ps;
}

// Turns a bare root into a working car. The components keep plain pointers to one another and to
// the shell, so removing one of them on its own would leave the others pointing at nothing.
void BuildCar(GameObject& root, const CarDesign& d) {
  root.SetTag("Car");

  auto& body = root.AddComponent<Rigidbody2D>();
  body.SetMass(d.Mass);
  body.SetInertia(d.Inertia);
  body.SetAngularDrag(d.AngularDrag);
  body.SetDrag(Car::RespawnDrag);
  body.SetGravityScale(Car::GroundGravityScale);

  auto& chassis = root.AddComponent<PolygonCollider2D>();
  chassis.SetPoints(d.ChassisOutline);
  chassis.SetFriction(d.ChassisFriction);

  // These colliders have no body or joint of their own: they are fixed parts of the car. The
  // wheels seen turning are separate models under the shell.
  auto wheelCollider = [&](const std::string& name, const Vector2& at) {
    GameObject* wheel = Child(root, name, Vector3(at, 0));
    // Each object with a collider carries the same tag as the root, so a tag check recognises the
    // car whichever part is touched.
    wheel->SetTag("Car");
    auto& circle = wheel->AddComponent<CircleCollider2D>();
    circle.SetRadius(d.WheelRadius);
    circle.SetFriction(d.WheelFriction);
  };
  wheelCollider("WheelBack", d.BackWheel);
  wheelCollider("WheelFront", d.FrontWheel);

  GameObject* top = Child(root, "Top", Vector3(d.RoofCenter, 0));
  top->SetTag("Car");
  auto& roof = top->AddComponent<BoxCollider2D>();
  roof.SetSize(d.RoofSize);
  // A trigger reports the ground without pushing against it, and zero density keeps it from adding
  // weight at the top of the car.
  roof.SetIsTrigger(true);
  roof.SetDensity(0.0f);
  // Its Car pointer is filled in on the last line, because Car does not exist yet.
  auto& roofSensor = top->AddComponent<CarTopPart>();

  // Everything that shows, in one subtree the explosion hides.
  GameObject* shell = Child(root, "Body");
  // Puts the car's number into the material names, as in Car9/Paint.
  const std::string prefix = "Car" + std::to_string(d.CarId) + "/";
  GameObject* paintObject = Child(*shell, "Paint");
  Extruded(*paintObject, d.BodyOutline, d.BodyDepth, MakeMaterial(d.BodyColor, prefix + "Paint"));
  // Fewer than three points make no polygon, so an empty outline means the car has no such part.
  if (d.CabinOutline.size() >= 3) {
    GameObject* cabin = Child(*shell, "Windows");
    // Windows are 0.02 deeper than the body and the accent 0.04, so they stand out by 0.01 and
    // 0.02 on either side instead of sharing a face with the paint.
    Extruded(*cabin, d.CabinOutline, d.BodyDepth + 0.02f, MakeMaterial(d.WindowColor, prefix + "Windows"));
  }
  if (d.AccentOutline.size() >= 3) {
    GameObject* accent = Child(*shell, "Accent");
    Extruded(*accent, d.AccentOutline, d.BodyDepth + 0.04f, MakeMaterial(d.AccentColor, prefix + "Accent"));
  }
  float front = -1e9f;
  float back = 1e9f;
  for (const Vector2& p : d.BodyOutline) {
    front = std::max(front, p.x);
    back = std::min(back, p.x);
  }
  // The lamp is 0.06 long and centred 0.02 inside the front end, so 0.01 of it sticks out. The
  // taillight mirrors this at the back.
  GameObject* headlight = Child(*shell, "Headlight", Vector3(front - 0.02f, -0.08f, 0));
  auto& headShape = headlight->AddComponent<ShapeRenderer>();
  headShape.SetBox(Vector3(0.06f, 0.1f, d.BodyDepth * 0.8f));
  headShape.SetMaterial(MakeMaterial(Color::Rgb(255, 245, 190), prefix + "Headlight"));
  GameObject* taillight = Child(*shell, "Taillight", Vector3(back + 0.02f, -0.06f, 0));
  auto& tailShape = taillight->AddComponent<ShapeRenderer>();
  tailShape.SetBox(Vector3(0.06f, 0.1f, d.BodyDepth * 0.8f));
  tailShape.SetMaterial(MakeMaterial(Color::Rgb(230, 30, 30), prefix + "Taillight"));

  // One tyre and one hub material serve all four wheels of this car.
  const auto tyre = MakeMaterial(d.WheelColor, prefix + "Tyre");
  const auto hub = MakeMaterial(d.HubColor, prefix + "Hub");
  const float side = d.BodyDepth * 0.5f;
  // Four models stand for two colliders: the colliders lie in the car's middle plane, the models
  // half the body depth to either side. Near means negative z, towards the camera.
  BuildWheelVisual(*shell, "WheelBackNear", Vector3(d.BackWheel, -side), d.WheelRadius, body, tyre, hub);
  BuildWheelVisual(*shell, "WheelFrontNear", Vector3(d.FrontWheel, -side), d.WheelRadius, body, tyre, hub);
  BuildWheelVisual(*shell, "WheelBackFar", Vector3(d.BackWheel, side), d.WheelRadius, body, tyre, hub);
  BuildWheelVisual(*shell, "WheelFrontFar", Vector3(d.FrontWheel, side), d.WheelRadius, body, tyre, hub);

  auto& shadow = root.AddComponent<CarShadow>();
  shadow.BodyRenderer = shell;
  shadow.BackWheel = d.BackWheel;
  shadow.FrontWheel = d.FrontWheel;
  shadow.WheelRadius = d.WheelRadius;
  shadow.Width = d.BodyDepth;

  auto& stuck = root.AddComponent<CarStuckDetector>();
  auto& engine = root.AddComponent<AudioSource>();
  engine.SetClip(RaceSounds::Engine);
  engine.SetLoop(true);
  // Starts silent; the loop is heard only once the volume is raised.
  engine.SetVolume(0.0f);

  ParticleSystem& exhaust = Exhaust(root, d);
  ParticleSystem& explosion = Explosion(root);
  ParticleSystem& confetti = Confetti(root);

  // Added after the parts it refers to, so its pointers can all be filled in here.
  auto& car = root.AddComponent<Car>();
  car.CarId = d.CarId;
  car.CarName = d.CarName;
  car.StoreSprite = d.StoreSprite;
  car.Torque = d.Torque;
  car.BodyRenderer = shell;
  car.ExplodeParticle = &explosion;
  car.ExhaustParticle = &exhaust;
  car.ConfettiParticle = &confetti;
  car.CarStuckDetector = &stuck;
  car.AccelerateAudioSource = &engine;
  car.SpeedUpAudioClip = RaceSounds::SpeedUp;
  car.ExplodeAudioClip = RaceSounds::Explode;
  // The same recipe that Register puts into the registry.
  car.RotateCountTextTemplate = RotateCountText::MakeTemplate();
  roofSensor.Car = &car;
}

}  // namespace

const std::vector<CarDesign>& CarTemplates::Designs() {
  // Filled on the first call and not changed afterwards, so the pointers that Design returns into
  // it stay valid.
  static const std::vector<CarDesign> designs = [] {
    std::vector<CarDesign> out;
    for (int id = 0; id < CarCount; ++id) out.push_back(MakeDesign(id));
    return out;
  }();
  return designs;
}

const CarDesign* CarTemplates::Design(int carId) {
  // Tested ahead of the cast, which would turn a negative id into a huge index. Callers have to
  // expect null.
  if (carId < 0 || carId >= CarCount) return nullptr;
  return &Designs()[static_cast<std::size_t>(carId)];
}

// For car 7 this is Car7, not its CarName, Viper.
std::string CarTemplates::TemplateName(int carId) { return "Car" + std::to_string(carId); }

Template CarTemplates::MakeTemplate(const CarDesign& design) {
  Template recipe;
  recipe.name = TemplateName(design.CarId);
  // Captures a copy of the design, so the recipe still works after the argument is gone. Each run
  // makes fresh materials, so two cars built from one recipe do not share them.
  recipe.build = [design](GameObject& root) { BuildCar(root, design); };
  return recipe;
}

// The list is in id order, since Designs is filled that way, and each entry carries a recipe built
// by the same MakeTemplate that Register uses.
std::vector<CarTemplate> CarTemplates::CarList() {
  std::vector<CarTemplate> list;
  for (const CarDesign& design : Designs()) {
    CarTemplate entry;
    entry.CarId = design.CarId;
    entry.CarName = design.CarName;
    entry.StoreSprite = design.StoreSprite;
    entry.Recipe = MakeTemplate(design);
    list.push_back(std::move(entry));
  }
  return list;
}

void CarTemplates::Register(TemplateRegistry& registry) {
  for (const CarDesign& design : Designs()) registry.Register(MakeTemplate(design));
  // The label a car pops up is registered along with the cars, so one call covers both.
  registry.Register(RotateCountText::MakeTemplate());
}

}  // namespace orvane
