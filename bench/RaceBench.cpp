// One physics step of a 200-piece track with the car driving on it, through the game's runtime
// (the car's rules, the track objects, contact dispatch), beside a bare Box2D world holding the
// same bodies and shapes stepped directly with the same drive force. BM_RaceStepRatio reports
// ours / bare from the two timed back to back in one run.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/Car.h"
#include "race/LevelDocument.h"
#include "race/LevelLoader.h"
#include "scenes/CarTemplates.h"

namespace {

using namespace orvane;
using platform::Vector2;

constexpr int SegmentCount = 150;
constexpr float SegmentLength = 4.0f;
// 150 * 4 - 10 = 590, ten units before the road ends at 600, so both worlds send the car back
// before it can run off the edge.
constexpr float TrackEnd = SegmentCount * SegmentLength - 10.0f;

// 150 gently rolling road segments (chain loops), 30 coins, 10 accelerator zones and 10 checkpoint
// zones: 200 pieces, all of them Box2D shapes (no effect-only debris).
LevelDocument Track() {
  LevelDocument doc;
  doc.Id = 1;
  doc.FinishLinePoint = Vector2(TrackEnd, 0);
  // Road height at x, between -0.4 and 0.4, repeating about every 42 units. Neighbouring segments
  // evaluate it at the same x where they meet, so the surface has no step at the joints.
  auto height = [](float x) { return 0.4f * std::sin(x * 0.15f); };
  for (int i = 0; i < SegmentCount; ++i) {
    const float x0 = static_cast<float>(i) * SegmentLength;
    const float x1 = x0 + SegmentLength;
    LevelPiece piece;
    piece.Kind = LevelPieceKind::Ground;
    piece.Name = "Road" + std::to_string(i);
    LevelShape shape;
    shape.ShapeType = LevelShape::Type::Chain;
    shape.Loop = true;
    // Counter-clockwise from the bottom left, with an extra point halfway along the top to follow
    // the curve. The first point is not repeated at the end because the loop closes itself.
    shape.Points = {{x0, -3}, {x1, -3}, {x1, height(x1)}, {(x0 + x1) * 0.5f, height((x0 + x1) * 0.5f)}, {x0, height(x0)}};
    piece.Shape = shape;
    doc.Pieces.push_back(piece);
  }
  for (int i = 0; i < 30; ++i) {
    LevelPiece coin;
    coin.Kind = LevelPieceKind::Gold;
    coin.Name = "Coin" + std::to_string(i);
    // Coins run from x = 10 to 10 + 19 * 29 = 561, all before TrackEnd.
    coin.Position = platform::Vector3(10.0f + 19.0f * static_cast<float>(i), 1.2f, 0);
    doc.Pieces.push_back(coin);
  }
  for (int i = 0; i < 10; ++i) {
    LevelPiece zone;
    zone.Kind = LevelPieceKind::Accelerator;
    zone.Name = "Boost" + std::to_string(i);
    zone.Position = platform::Vector3(30.0f + 55.0f * static_cast<float>(i), 1.0f, 0);
    LevelShape box;
    box.Size = Vector2(3, 2);
    zone.Shape = box;
    doc.Pieces.push_back(zone);
    // The copy keeps the accelerator's 3 x 2 box and height. Moved 25 along, checkpoints stand at
    // x = 55 to 550 between accelerators at 30 to 525.
    LevelPiece checkpoint = zone;
    checkpoint.Kind = LevelPieceKind::CheckPoint;
    checkpoint.Name = "Check" + std::to_string(i);
    checkpoint.Position.x += 25.0f;
    doc.Pieces.push_back(checkpoint);
  }
  return doc;
}

// Sets up the game's side of the comparison: the track built through LevelLoader and a car from
// design 0, started at (2, 1) like the bare one.
class GameWorld {
 public:
  GameWorld() {
    runtime.log().SetEnabled(false);
    runtime.Frame(0);
    LevelLoader::Build(runtime, Track());
    const CarDesign& design = *CarTemplates::Design(0);
    car = runtime.Instantiate(CarTemplates::MakeTemplate(design), platform::Vector3(2, 1, 0),
                              platform::IdentityRotation())
              ->GetComponent<Car>();
    car->SetStartPosition(Vector2(2, 1));
    runtime.Frame(0.02);
    car->StartCar();
    // Pressed once and never released by the benchmark, so the car is driven with the input held.
    car->InputDown();
  }

  void Step() {
    runtime.Frame(0.02);
    // An explosion or a finish also triggers the respawn, so the loop does not go on timing a car
    // whose run has ended.
    if (car->GetRigidbody()->position().x > TrackEnd || car->IsExploded() || car->IsFinished()) car->Respawn();
  }

  platform::Runtime runtime;
  Car* car = nullptr;
};

// The same shapes straight in Box2D: one static body for the track, sensors for the zones.
class BareWorld {
 public:
  BareWorld() : world(b2Vec2(0, -9.81f)) {
    // A sleeping body would drop out of the simulation and make later steps cheaper than the
    // earlier ones.
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    // The loop binds to a member of the temporary document, which keeps the whole document alive
    // until the loop ends.
    for (const LevelPiece& piece : Track().Pieces) {
      // Coins carry no shape of their own, so a default stands in and the Gold branch below gives
      // them a circle.
      const LevelShape shape = piece.Shape.value_or(LevelShape{});
      b2FixtureDef fixture;
      fixture.friction = 0.4f;
      // Sensors detect overlap but give no collision response, so the car passes through coins and
      // zones.
      fixture.isSensor = piece.Kind != LevelPieceKind::Ground;
      const b2Vec2 at(piece.Position.x, piece.Position.y);
      if (shape.ShapeType == LevelShape::Type::Chain) {
        std::vector<b2Vec2> points;
        for (const Vector2& p : shape.Points) points.emplace_back(p.x, p.y);
        b2ChainShape chain;
        chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
        // CreateFixture clones the shape, so pointing at a local that dies with this block is
        // fine.
        fixture.shape = &chain;
        ground->CreateFixture(&fixture);
      } else if (piece.Kind == LevelPieceKind::Gold) {
        b2CircleShape circle;
        circle.m_p = at;
        circle.m_radius = 0.4f;
        fixture.shape = &circle;
        ground->CreateFixture(&fixture);
      } else {
        b2PolygonShape box;
        // SetAsBox takes half extents: a 3 x 2 zone becomes 1.5 by 1. The ground body sits at the
        // origin, so its local coordinates equal world ones.
        box.SetAsBox(shape.Size.x * 0.5f, shape.Size.y * 0.5f, at, 0);
        fixture.shape = &box;
        ground->CreateFixture(&fixture);
      }
    }
    const CarDesign& d = *CarTemplates::Design(0);
    b2BodyDef carDef;
    carDef.type = b2_dynamicBody;
    carDef.position.Set(2, 1);
    carDef.linearDamping = 0.1f;
    carDef.angularDamping = d.AngularDrag;
    // Halves gravity for the car: -9.81 * 0.5 = -4.905.
    carDef.gravityScale = 0.5f;
    body = world.CreateBody(&carDef);
    std::vector<b2Vec2> hull;
    for (const Vector2& p : d.ChassisOutline) hull.emplace_back(p.x, p.y);
    b2PolygonShape chassis;
    chassis.Set(hull.data(), static_cast<int32>(hull.size()));
    b2FixtureDef chassisFixture;
    chassisFixture.shape = &chassis;
    chassisFixture.density = 1;
    chassisFixture.friction = d.ChassisFriction;
    body->CreateFixture(&chassisFixture);
    // The wheels are circles fixed to the chassis body with no joints, so they slide along the
    // road rather than roll.
    for (const Vector2& at : {d.BackWheel, d.FrontWheel}) {
      b2CircleShape wheel;
      wheel.m_p.Set(at.x, at.y);
      wheel.m_radius = d.WheelRadius;
      b2FixtureDef wheelFixture;
      wheelFixture.shape = &wheel;
      wheelFixture.density = 1;
      wheelFixture.friction = d.WheelFriction;
      body->CreateFixture(&wheelFixture);
    }
    b2PolygonShape roof;
    roof.SetAsBox(d.RoofSize.x * 0.5f, d.RoofSize.y * 0.5f, b2Vec2(d.RoofCenter.x, d.RoofCenter.y), 0);
    b2FixtureDef roofFixture;
    roofFixture.shape = &roof;
    roofFixture.isSensor = true;
    body->CreateFixture(&roofFixture);
    // Must follow the last CreateFixture: adding a fixture with density makes Box2D recompute the
    // mass from the shapes, which would overwrite the design's mass and inertia.
    b2MassData mass;
    mass.mass = d.Mass;
    mass.center.SetZero();
    mass.I = d.Inertia;
    body->SetMassData(&mass);
  }

  void Step() {
    // Pushes along the car's own x axis with 0.02 * 376 = 7.52 while its speed is below 15.58. The
    // speed is the full vector length, so falling counts towards the limit.
    if (body->GetLinearVelocity().Length() < 15.58f) {
      const b2Vec2 right = body->GetWorldVector(b2Vec2(1, 0));
      body->ApplyForceToCenter(0.02f * 376.0f * right, true);
    }
    // The same 0.02 s step as the game side, with 8 velocity and 3 position iterations.
    world.Step(0.02f, 8, 3);
    if (body->GetPosition().x > TrackEnd) {
      // SetTransform leaves velocities alone, so both are cleared to start the next lap from rest.
      body->SetTransform(b2Vec2(2, 1), 0);
      body->SetLinearVelocity(b2Vec2(0, 0));
      body->SetAngularVelocity(0);
    }
  }

  b2World world;
  b2Body* body = nullptr;
};

void BM_RaceStep200Pieces(benchmark::State& state) {
  GameWorld game;
  for (auto _ : state) game.Step();
  // One item is one step, so the reported items per second are physics steps per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaceStep200Pieces);

void BM_BareBox2DStep200Pieces(benchmark::State& state) {
  BareWorld bare;
  for (auto _ : state) bare.Step();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_BareBox2DStep200Pieces);

// Both worlds stepped in alternating blocks; "ratio" is our step time over the bare one.
void BM_RaceStepRatio(benchmark::State& state) {
  GameWorld game;
  BareWorld bare;
  using Clock = std::chrono::steady_clock;
  double ours = 0;
  double baseline = 0;
  // Blocks of 100 steps make the cost of reading the clock negligible, while switching between
  // blocks exposes both worlds to similar machine load.
  constexpr int Block = 100;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < Block; ++i) game.Step();
    // This reading ends the game's block and starts the bare one.
    const auto t1 = Clock::now();
    for (int i = 0; i < Block; ++i) bare.Step();
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    baseline += std::chrono::duration<double>(t2 - t1).count();
  }
  // With 20 iterations this is 2000 steps per world, so a total of 0.1 s would be reported as 50
  // microseconds a step.
  const double steps = static_cast<double>(state.iterations()) * Block;
  state.counters["ours_us"] = ours / steps * 1e6;
  state.counters["bare_us"] = baseline / steps * 1e6;
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}
// The fixed count gives each run the same 40 simulated seconds per world, so runs cover the same
// stretch of driving.
BENCHMARK(BM_RaceStepRatio)->Iterations(20);

}  // namespace
