/*
 * Drives one simple car over wavy ground in two ways, through the platform layer (RuntimeCar) and
 * straight in Box2D (BareCar). Both build from the same constants and GroundPoints, push the car
 * while it is below top speed, advance one fixed step and put it back at the start near the
 * track's end. Each is timed alone, then both in alternating blocks, and last the layer's car
 * through whole runtime frames. A change to one car needs its twin in the other, or the ratio
 * compares different scenes.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

// A car-like body (chassis polygon and two wheels) driving over a 200-point ground chain:
// our PhysicsWorld step against a bare Box2D world built from the same shapes. The ratio of the
// two is the cost of the layer (transform sync, contact aggregation, callbacks).

namespace {

using namespace orvane::platform;

constexpr float kStep = 0.02f;
constexpr int kGroundPoints = 200;
constexpr float kTrackLength = 120.0f;
// On a body of mass 1 this force adds 7 * 0.02 = 0.14 to the speed in one step, before damping and
// contacts.
constexpr float kDrive = 7.0f;  // forward push per step, as a level-1 car gets
constexpr float kTopSpeed = 14.0f;

// Right to left, so the solid side of the one-sided chain faces up.
std::vector<Vector2> GroundPoints() {
  std::vector<Vector2> points;
  for (int i = 0; i < kGroundPoints; ++i) {
    // Dividing by 199 puts a point on both ends of the track: i = 0 gives x = 120 and i = 199
    // gives x = 0, about 0.6 apart.
    const float x = kTrackLength - kTrackLength * static_cast<float>(i) / (kGroundPoints - 1);
    points.emplace_back(x, 0.8f * std::sin(x * 0.12f) + 0.1f * std::sin(x * 0.7f));
  }
  return points;
}

// Convex and counter-clockwise. BareCar copies the corners into an array of six, so a change in
// their number must be made there too.
const std::vector<Vector2> kChassis{{-1.0f, 0.1f}, {1.0f, 0.1f}, {1.1f, 0.4f}, {0.3f, 0.8f}, {-0.8f, 0.8f}, {-1.1f, 0.4f}};
const Vector2 kWheels[2] = {{-0.7f, 0.0f}, {0.7f, 0.0f}};
constexpr float kWheelRadius = 0.35f;
const Vector2 kStart{2.0f, 2.5f};

// Counts ground contacts the way the car does, so callbacks are part of the measured cost.
class GroundCounter : public Component {
 public:
  int touching = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++touching; }
  void OnCollisionExit2D(const Collision2D&) override { --touching; }
};

struct BareCar {
  BareCar() : world(b2Vec2(0, -9.81f)) {
    // With sleeping off, a car that comes to rest is still solved in each step, so the measured
    // cost stays that of an active body.
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    std::vector<b2Vec2> vertices;
    for (const Vector2& p : GroundPoints()) vertices.emplace_back(p.x, p.y);
    // The two extra vertices continue the end segments in a straight line: the one before the
    // chain lies at about x = 120.6, the one after it at about x = -0.6.
    b2ChainShape chain;
    chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), 2.0f * vertices[0] - vertices[1],
                      2.0f * vertices.back() - vertices[vertices.size() - 2]);
    ground->CreateFixture(&chain, 0);

    b2BodyDef carDef;
    carDef.type = b2_dynamicBody;
    carDef.position.Set(kStart.x, kStart.y);
    carDef.allowSleep = false;
    carDef.linearDamping = 0.1f;
    carDef.angularDamping = 0.05f;
    car = world.CreateBody(&carDef);
    b2Vec2 chassisPoints[6];
    for (int i = 0; i < 6; ++i) chassisPoints[i].Set(kChassis[static_cast<std::size_t>(i)].x, kChassis[static_cast<std::size_t>(i)].y);
    b2PolygonShape chassis;
    chassis.Set(chassisPoints, 6);
    car->CreateFixture(&chassis, 1.0f)->SetFriction(0.4f);
    for (const Vector2& w : kWheels) {
      b2CircleShape wheel;
      wheel.m_p.Set(w.x, w.y);
      wheel.m_radius = kWheelRadius;
      b2FixtureDef def;
      def.shape = &wheel;
      def.density = 1.0f;
      def.friction = 0.1f;
      car->CreateFixture(&def);
    }
    b2MassData mass;
    car->GetMassData(&mass);
    // GetMassData gives the inertia about the body's origin; taking off mass * |center|^2 moves it
    // to the centre of mass, and dividing by the mass scales it to mass 1. With mass 4, I = 3 and
    // center (0, 0.5) that is (3 - 4 * 0.25) / 4 = 0.5. This has to follow the last CreateFixture,
    // because adding a fixture with density recomputes the mass data.
    const float inertia = (mass.I - mass.mass * b2Dot(mass.center, mass.center)) / mass.mass;
    mass.mass = 1;
    mass.center.SetZero();
    mass.I = inertia;
    car->SetMassData(&mass);
  }

  void Step() {
    if (car->GetLinearVelocity().Length() < kTopSpeed) {
      car->ApplyForceToCenter(kDrive * car->GetWorldVector(b2Vec2(1, 0)), true);
    }
    world.Step(kStep, 8, 3);
    // Restarts past x = 115, five units before the ground ends, or after a fall well below the
    // ground, whose height stays within 0.9 of zero.
    if (car->GetPosition().x > kTrackLength - 5 || car->GetPosition().y < -10) {
      car->SetTransform(b2Vec2(kStart.x, kStart.y), 0);
      car->SetLinearVelocity(b2Vec2(0, 0));
      car->SetAngularVelocity(0);
    }
  }

  b2World world;
  b2Body* car = nullptr;
};

void BareBox2DCar(benchmark::State& state) {
  BareCar bare;
  for (auto _ : state) {
    bare.Step();
    benchmark::DoNotOptimize(bare.car->GetPosition());
  }
  state.counters["x"] = bare.car->GetPosition().x;
}
BENCHMARK(BareBox2DCar);

struct RuntimeCar {
  RuntimeCar() {
    runtime.log().SetEnabled(false);
    world = &runtime.Get<PhysicsWorld>();
    GameObject* ground = runtime.CreateObject("ground");
    ground->AddComponent<EdgeCollider2D>().SetPoints(GroundPoints());

    GameObject* car = runtime.CreateObject("car");
    car->transform().SetPosition(Vector3(kStart, 0));
    body = &car->AddComponent<Rigidbody2D>();
    body->SetDrag(0.1f);
    body->SetCenterOfMass({0, 0});
    car->AddComponent<PolygonCollider2D>().SetPoints(kChassis);
    // The wheels are child objects with a collider but no Rigidbody2D, the counterpart of the
    // circle fixtures on the bare car's single body.
    for (const Vector2& w : kWheels) {
      GameObject* wheel = runtime.CreateObject("wheel", car);
      wheel->transform().SetLocalPosition(Vector3(w, 0));
      auto& circle = wheel->AddComponent<CircleCollider2D>();
      circle.SetRadius(kWheelRadius);
      circle.SetFriction(0.1f);
    }
    counter = &car->AddComponent<GroundCounter>();
  }

  void Drive() {
    if (glm::length(body->velocity()) >= kTopSpeed) return;
    // The factor is pi / 180: a rotation of 90 degrees becomes 1.5708 and the push points along
    // (0, 1).
    const float a = body->rotation() * 0.01745329f;
    body->AddForce(kDrive * Vector2(std::cos(a), std::sin(a)));
  }
  void ResetWhenDone() {
    const Vector2 p = body->position();
    if (p.x > kTrackLength - 5 || p.y < -10) {
      body->SetPosition(kStart);
      body->SetRotation(0);
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
  }

  Runtime runtime;
  PhysicsWorld* world = nullptr;
  Rigidbody2D* body = nullptr;
  GroundCounter* counter = nullptr;
};

void PhysicsWorldCar(benchmark::State& state) {
  RuntimeCar scene;
  double grounded = 0;
  for (auto _ : state) {
    scene.Drive();
    scene.world->PhysicsStep(kStep);
    scene.ResetWhenDone();
    // A step counts once however many contacts touch, so the counter ends as a fraction: 150
    // grounded steps out of 200 give 0.75.
    grounded += scene.counter->touching > 0 ? 1 : 0;
    benchmark::DoNotOptimize(scene.body->position());
  }
  state.counters["x"] = scene.body->position().x;
  state.counters["grounded"] = grounded / static_cast<double>(state.iterations());
}
BENCHMARK(PhysicsWorldCar);

// The two above in alternating blocks of one run; "ratio" is ours over the bare step.
void PhysicsCarRatio(benchmark::State& state) {
  RuntimeCar scene;
  BareCar bare;
  // A hundred steps between clock reads keep the cost of reading the clock small beside the work;
  // 200 iterations make 20,000 steps a side.
  constexpr int Block = 100;
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < Block; ++i) {
      scene.Drive();
      scene.world->PhysicsStep(kStep);
      scene.ResetWhenDone();
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < Block; ++i) bare.Step();
    const auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    baseline += std::chrono::duration<double>(t2 - t1).count();
  }
  const double steps = static_cast<double>(state.iterations()) * Block;
  state.counters["ours_us"] = ours / steps * 1e6;
  state.counters["bare_us"] = baseline / steps * 1e6;
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
  state.counters["goal"] = 1.10;
}
BENCHMARK(PhysicsCarRatio)->Iterations(200);

// The same, through the whole frame (one fixed step per frame), for the runtime's share.
void RuntimeFrameCar(benchmark::State& state) {
  RuntimeCar scene;
  // A zero-length frame before the loop keeps the runtime's first frame out of the timing.
  scene.runtime.Frame(0);
  for (auto _ : state) {
    scene.Drive();
    scene.runtime.Frame(0.02);
    scene.ResetWhenDone();
    benchmark::DoNotOptimize(scene.body->position());
  }
  state.counters["x"] = scene.body->position().x;
}
BENCHMARK(RuntimeFrameCar);

}  // namespace
