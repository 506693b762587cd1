#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/DebrisBody3D.h"
#include "platform/physics/FixtureIndex.h"
#include "platform/physics/PolygonDecomposer.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane::platform {

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Rigidbody2D* BodyOf(b2Body* body) { return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer); }

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

std::uint64_t Bits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Collider-local (x, y) to the host body's frame.
struct Placement {
  float a00, a01, a10, a11;
  Vector2 t;
  float scale;  // for radii
  bool mirrored;
  Vector2 Map(const Vector2& p) const { return Vector2(a00 * p.x + a01 * p.y + t.x, a10 * p.x + a11 * p.y + t.y); }
};

Placement PlacementOf(const Collider2D& collider, const Rigidbody2D* host) {
  const glm::mat4 m = collider.transform().localToWorldMatrix();
  float hx = 0, hy = 0, c = 1, s = 0;
  if (host) {
    const Vector3 hp = host->transform().position();
    const float angle = glm::radians(Rotation::AngleZ(host->transform().rotation()));
    hx = hp.x;
    hy = hp.y;
    c = std::cos(angle);
    s = std::sin(angle);
  }
  // World linear part (glm is column-major: m[column][row]) turned by the host's inverse rotation.
  const float w00 = m[0][0], w01 = m[1][0], w10 = m[0][1], w11 = m[1][1];
  const float tx = m[3][0] - hx, ty = m[3][1] - hy;
  Placement p;
  p.a00 = c * w00 + s * w10;
  p.a01 = c * w01 + s * w11;
  p.a10 = -s * w00 + c * w10;
  p.a11 = -s * w01 + c * w11;
  p.t = Vector2(c * tx + s * ty, -s * tx + c * ty);
  p.scale = std::max(std::hypot(w00, w10), std::hypot(w01, w11));
  p.mirrored = w00 * w11 - w01 * w10 < 0;
  return p;
}

bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Drops points closer than the engine's slop to the previous one, which its chain rejects.
std::vector<Vector2> WeldChain(const std::vector<Vector2>& points, bool loop) {
  const float minDistance = 1.5f * b2_linearSlop;
  std::vector<Vector2> out;
  for (const Vector2& p : points) {
    if (!out.empty() && glm::distance(out.back(), p) <= minDistance) {
      if (&p == &points.back() && out.size() > 1) {
        out.back() = p;  // keep the true end point
        if (glm::distance(out[out.size() - 2], p) <= minDistance) out.pop_back();
      }
      continue;
    }
    out.push_back(p);
  }
  if (loop) {
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= minDistance) out.pop_back();
  }
  return out;
}

}  // namespace

// ---- the engine's callbacks ------------------------------------------------------------------

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(ContactTracker& tracker) : _tracker(tracker) {}
  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b && a != b) _tracker.Begin(*a, *b, contact);
  }
  void EndContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b && a != b) _tracker.End(*a, *b, contact);
  }

 private:
  ContactTracker& _tracker;
};

// ---- world -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : _runtime(runtime),
      _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      _contacts(std::make_unique<ContactTracker>(runtime)),
      _index(std::make_unique<FixtureIndex>()) {
  _listener = std::make_unique<Listener>(*_contacts);
  _world->SetContactListener(_listener.get());
  _world->SetAllowSleeping(false);
  b2BodyDef def;
  def.type = b2_staticBody;
  _ground = _world->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; any still here just lose their engine handles.
  for (Rigidbody2D* body : _bodies) {
    body->_world = nullptr;
    body->_body = nullptr;
    body->_freezeJoint = nullptr;
    body->_attached.clear();
  }
  for (Collider2D* collider : _colliders) {
    collider->_world = nullptr;
    collider->_host = nullptr;
    collider->_fixtures.clear();
  }
  for (DebrisBody3D* debris : _debris) debris->_world = nullptr;
  _world->SetContactListener(nullptr);
  _world.reset();
}

Vector2 PhysicsWorld::gravity() const {
  const b2Vec2 g = _world->GetGravity();
  return Vector2(g.x, g.y);
}

void PhysicsWorld::SetGravity(const Vector2& gravity) {
  if (!Finite(gravity)) return;
  _world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  _velocityIterations = std::max(1, velocityIterations);
  _positionIterations = std::max(1, positionIterations);
}

void PhysicsWorld::PhysicsStep(double h) {
  if (!(h > 0) || _stepping) return;
  const float step = static_cast<float>(h);
  SyncBeforeStep(step);
  _stepping = true;
  if (_timeEngineStep) {
    const auto engineBegin = std::chrono::steady_clock::now();
    _world->Step(step, _velocityIterations, _positionIterations);
    _engineStepTime += std::chrono::steady_clock::now() - engineBegin;
  } else {
    _world->Step(step, _velocityIterations, _positionIterations);
  }
  _stepping = false;
  // Nothing below calls out of this layer, so the lists cannot change under the loops. Each
  // body's end of step touches only its own engine body, so it may go just before its write.
  const std::uint64_t changesBefore = _runtime.watchedTransformChanges();
  for (Rigidbody2D* body : _bodies) {
    body->EndStep();
    if (body->_simulated && body->_bodyType != RigidbodyType2D::Static) body->WriteTransform();
  }
  // After every write: a body under another body's object moved with it, which is no teleport.
  for (Rigidbody2D* body : _bodies) body->_stamp = body->TransformStamp();
  _bodyStampsKnown = true;
  _bodyStampGeneration = _runtime.hierarchyGeneration();
  _bodyStampTransformChanges = _runtime.watchedTransformChanges();
  // The write-back moves body objects only, which no collider placement depends on: unless
  // something else changed meanwhile, the placements stay as checked.
  if (changesBefore == _syncedTransformChanges) _syncedTransformChanges = _bodyStampTransformChanges;
  UpdateManualOverlaps();
  ++_stepCount;
  _debrisScratch.assign(_debris.begin(), _debris.end());
  for (DebrisBody3D* debris : _debrisScratch) {
    if (debris->_world == this) debris->Step(step);
  }
  _contacts->ResolveAndDeliver(_stepCount);
}

void PhysicsWorld::SyncBeforeStep(float h) {
  // Every object up a body's chain is watched, so while neither the tree nor a watched
  // transform changed since the stamps were taken, each body's stamp is still its own.
  if (!_bodyStampsKnown || _runtime.hierarchyGeneration() != _bodyStampGeneration ||
      _runtime.watchedTransformChanges() != _bodyStampTransformChanges) {
    _bodyScratch.assign(_bodies.begin(), _bodies.end());
    for (Rigidbody2D* body : _bodyScratch) body->SyncFromTransform();
  }
  if (PlacementsMayHaveChanged()) ResyncColliders();
  for (Rigidbody2D* body : _bodies) body->BeginStep(h);
}

// A collider's placement depends on the transforms from its object up to its body's object, on
// that parent chain, and on its body's scale. The chain objects are watched (PlacementStamp), so
// unless one of them moved, the tree changed or a body's scale did, every stamp is as it was.
bool PhysicsWorld::PlacementsMayHaveChanged() {
  bool changed = _runtime.hierarchyGeneration() != _syncedGeneration ||
                 _runtime.watchedTransformChanges() != _syncedTransformChanges;
  for (Rigidbody2D* body : _bodies) {
    if (body->_attached.empty()) continue;
    // Only this layer wrote the chain since the last look, and it never writes scale.
    if (body->_placementScaleKnown && !body->_chainTouched) continue;
    body->_chainTouched = false;
    const Transform& t = body->transform();
    const Vector3 scale = body->_frame.Refresh(body->gameObject()) ? body->_frame.LossyScale(t) : t.lossyScale();
    const std::uint64_t bits = Bits(scale.x) << 32 | Bits(scale.y);
    if (bits != body->_placementScaleBits || !body->_placementScaleKnown) {
      body->_placementScaleBits = bits;
      body->_placementScaleKnown = true;
      changed = true;
    }
  }
  return changed;
}

void PhysicsWorld::ResyncColliders() {
  _colliderScratch.assign(_colliders.begin(), _colliders.end());
  for (Collider2D* collider : _colliderScratch) {
    if (collider->_world != this || !collider->gameObject().activeInHierarchy()) continue;
    if (PlacementStamp(*collider) == collider->_stamp) continue;
    Rigidbody2D* host = ResolveHost(*collider);
    if (host == collider->_host) {
      RebuildCollider(*collider, false);
      continue;
    }
    DestroyFixtures(*collider);
    if (Rigidbody2D* old = collider->_host) {
      std::erase(old->_attached, collider);
      old->ApplyMass();
    }
    Attach(*collider, host);
  }
  _syncedGeneration = _runtime.hierarchyGeneration();
  _syncedTransformChanges = _runtime.watchedTransformChanges();
}

void PhysicsWorld::InvalidateIndex() { _index->Invalidate(); }

void PhysicsWorld::InvalidateKinematicIndex() { _index->InvalidateKinematic(); }

void PhysicsWorld::ForgetFixturesOf(b2Body& body) {
  if (body.GetType() == b2_dynamicBody) return;  // never indexed
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) _index->Remove(f);
}

// Pairs the engine never reports: a kinematic body against another kinematic or a static one,
// when one side is a trigger. Triggers fire with every body type.
void PhysicsWorld::UpdateManualOverlaps() {
  std::vector<std::pair<Collider2D*, Collider2D*>>& overlaps = _overlapScratch;
  overlaps.clear();
  // One found fixture g against the kinematic body's fixture f, child i.
  auto test = [&](Rigidbody2D* body, b2Fixture* f, int i, b2Fixture* g) {
    b2Body* b = f->GetBody();
    b2Body* other = g->GetBody();
    if (other == b || other->GetType() == b2_dynamicBody) return;
    if (!f->IsSensor() && !g->IsSensor()) return;
    if (other->GetType() == b2_kinematicBody) {
      const Rigidbody2D* owner = BodyOf(other);
      if (owner && owner->_serial < body->_serial) return;  // that body's pass has it
    }
    Collider2D* ca = ColliderOf(f);
    Collider2D* cb = ColliderOf(g);
    if (!ca || !cb || ca == cb) return;
    for (int j = 0; j < g->GetShape()->GetChildCount(); ++j) {
      if (!b2TestOverlap(f->GetAABB(i), g->GetAABB(j))) continue;
      if (b2TestOverlap(f->GetShape(), i, g->GetShape(), j, b->GetTransform(), other->GetTransform())) {
        overlaps.emplace_back(ca, cb);
        break;
      }
    }
  };
  // A trigger may meet anything not dynamic: the engine's tree finds it. Keeps only fixtures on
  // another body that is not dynamic (the engine reports those).
  struct Query : b2QueryCallback {
    Query(std::vector<b2Fixture*>& into, const b2Body* self) : found(into), self(self) {}
    std::vector<b2Fixture*>& found;
    const b2Body* self;
    bool ReportFixture(b2Fixture* fixture) override {
      const b2Body* other = fixture->GetBody();
      if (other == self || other->GetType() == b2_dynamicBody) return true;
      if (std::find(found.begin(), found.end(), fixture) == found.end()) found.push_back(fixture);
      return true;
    }
  };
  // The index lists every kinematic piece of an enabled body, so only those are visited; with
  // no such body there is nothing to index for.
  if (!_index->valid()) {
    const bool anyKinematic = std::any_of(_bodies.begin(), _bodies.end(), [](const Rigidbody2D* body) {
      return body->_body && body->_body->GetType() == b2_kinematicBody && body->_body->IsEnabled();
    });
    if (!anyKinematic) {
      _contacts->SetManualOverlaps(overlaps);
      return;
    }
    _index->RebuildIfNeeded(*_world);
  }
  std::vector<FixtureIndex::Mover>& solids = _index->kinematicSolids();
  for (std::size_t k = 0; k < solids.size(); ++k) {
    const FixtureIndex::Mover& piece = solids[k];
    b2Fixture* f = piece.fixture;
    // A solid only pairs with triggers: the few in the index.
    _foundScratch.clear();
    const b2AABB& box = *piece.box;
    auto add = [this](b2Fixture* g) {
      if (std::find(_foundScratch.begin(), _foundScratch.end(), g) == _foundScratch.end()) _foundScratch.push_back(g);
    };
    _index->VisitStaticSensorsNear(k, box.lowerBound.x, box.upperBound.x, [&](const FixtureIndex::Entry& e) {
      if (b2TestOverlap(box, e.box)) add(e.fixture);
    });
    for (const FixtureIndex::Live& live : _index->kinematicSensors()) {
      if (live.fixture->GetBody() != f->GetBody() && b2TestOverlap(box, live.fixture->GetAABB(live.child))) {
        add(live.fixture);
      }
    }
    if (_foundScratch.empty()) continue;
    Rigidbody2D* body = BodyOf(f->GetBody());
    if (!body) continue;
    for (b2Fixture* g : _foundScratch) test(body, f, piece.child, g);
  }
  for (const FixtureIndex::Live& piece : _index->kinematicSensors()) {
    b2Fixture* f = piece.fixture;
    Rigidbody2D* body = BodyOf(f->GetBody());
    if (!body) continue;
    _foundScratch.clear();
    Query query(_foundScratch, f->GetBody());
    _world->QueryAABB(&query, f->GetAABB(piece.child));
    for (b2Fixture* g : _foundScratch) test(body, f, piece.child, g);
  }
  _contacts->SetManualOverlaps(overlaps);
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::RegisterBody(Rigidbody2D& body) {
  if (body._world) return;
  body._world = this;
  if (body._serial == 0) body._serial = ++_nextSerial;
  _bodies.push_back(&body);
  body.CreateBody(*this);
  // Colliders already in the world below this object now belong to it.
  std::set<Rigidbody2D*> previousHosts;
  for (Collider2D* collider : std::vector<Collider2D*>(_colliders)) {
    if (collider->_host == &body || ResolveHost(*collider) != &body) continue;
    DestroyFixtures(*collider);
    if (Rigidbody2D* old = collider->_host) {
      std::erase(old->_attached, collider);
      previousHosts.insert(old);
    }
    Attach(*collider, &body);
  }
  for (Rigidbody2D* old : previousHosts) old->ApplyMass();
  body.ApplyMass();
  body.RefreshFreeze();
  body.ApplyPendingForces();
}

void PhysicsWorld::UnregisterBody(Rigidbody2D& body) {
  if (body._world != this) return;
  const std::vector<Collider2D*> attached = body._attached;
  for (Collider2D* collider : attached) DestroyFixtures(*collider);
  body.DestroyBody();
  // Exits go out while the colliders still name this body, so its object hears them too.
  EndContactsNow(attached);
  std::erase(_bodies, &body);
  body._world = nullptr;
  body._attached.clear();
  for (Collider2D* collider : attached) {
    if (collider->_world != this || collider->_host != &body) continue;
    collider->_host = nullptr;
    _contacts->NoteHostChange();
    // A body removed on its own leaves its colliders to a parent body or the static world;
    // when the whole object goes, they go with it.
    const GameObject& object = collider->gameObject();
    if (collider->enabled() && object.activeInHierarchy() && !IsBeingDestroyed(object)) {
      Attach(*collider, ResolveHost(*collider));
    }
  }
}

void PhysicsWorld::ForgetBody(Rigidbody2D& body) {
  if (body._world != this) return;
  for (Collider2D* collider : body._attached) {
    DestroyFixtures(*collider);
    collider->_host = nullptr;
    _contacts->NoteHostChange();
  }
  body._attached.clear();
  body.DestroyBody();
  std::erase(_bodies, &body);
  body._world = nullptr;
}

void PhysicsWorld::RegisterCollider(Collider2D& collider) {
  if (collider._world) return;
  collider._world = this;
  if (collider._serial == 0) collider._serial = ++_nextSerial;
  _colliders.push_back(&collider);
  Attach(collider, ResolveHost(collider));
}

void PhysicsWorld::UnregisterCollider(Collider2D& collider) {
  if (collider._world != this) return;
  DestroyFixtures(collider);
  EndContactsNow({&collider});
  if (Rigidbody2D* host = collider._host) {
    std::erase(host->_attached, &collider);
    host->ApplyMass();
  }
  std::erase(_colliders, &collider);
  collider._world = nullptr;
  collider._host = nullptr;
  _contacts->NoteHostChange();
}

void PhysicsWorld::ForgetCollider(Collider2D& collider) {
  if (collider._world != this) return;
  DestroyFixtures(collider);
  _contacts->Forget(collider);
  if (Rigidbody2D* host = collider._host) {
    std::erase(host->_attached, &collider);
    host->ApplyMass();
  }
  std::erase(_colliders, &collider);
  collider._world = nullptr;
  collider._host = nullptr;
  _contacts->NoteHostChange();
}

void PhysicsWorld::RebuildCollider(Collider2D& collider, bool endContactsNow) {
  if (collider._world != this) return;
  DestroyFixtures(collider);
  BuildFixtures(collider);
  collider._stamp = PlacementStamp(collider);
  if (collider._host) collider._host->ApplyMass();
  if (endContactsNow) EndContactsNow({&collider});
}

void PhysicsWorld::RegisterDebris(DebrisBody3D& debris) {
  if (debris._world) return;
  debris._world = this;
  _debris.push_back(&debris);
}

void PhysicsWorld::UnregisterDebris(DebrisBody3D& debris) {
  if (debris._world != this) return;
  std::erase(_debris, &debris);
  debris._world = nullptr;
}

void PhysicsWorld::EndContactsNow(const std::vector<Collider2D*>& colliders) {
  if (!colliders.empty()) _contacts->EndNow(colliders);
}

Rigidbody2D* PhysicsWorld::ResolveHost(const Collider2D& collider) const {
  for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
    for (const auto& component : o->components()) {
      auto* body = dynamic_cast<Rigidbody2D*>(component.get());
      if (body && body->_world == this && body->_body) return body;
    }
  }
  return nullptr;
}

bool PhysicsWorld::IsBeingDestroyed(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->IsDestroyMarked() || o->IsDestroyed()) return true;
  }
  return false;
}

void PhysicsWorld::Attach(Collider2D& collider, Rigidbody2D* host) {
  collider._host = host;
  _contacts->NoteHostChange();
  if (host && std::find(host->_attached.begin(), host->_attached.end(), &collider) == host->_attached.end()) {
    host->_attached.push_back(&collider);
  }
  BuildFixtures(collider);
  collider._stamp = PlacementStamp(collider);
  if (host) host->ApplyMass();
}

std::uint64_t PhysicsWorld::PlacementStamp(const Collider2D& collider) const {
  std::uint64_t hash = 1469598103934665603ULL;
  const GameObject* stop = collider._host ? &collider._host->gameObject() : nullptr;
  for (const GameObject* o = &collider.gameObject(); o && o != stop; o = o->parent()) {
    o->WatchTransform();
    hash = Mix(hash, o->transform().version());
    hash = Mix(hash, reinterpret_cast<std::uintptr_t>(o->parent()));
  }
  if (collider._host) {
    const Vector3 scale = collider._host->transform().lossyScale();
    hash = Mix(Mix(hash, Bits(scale.x)), Bits(scale.y));
  } else {
    hash = Mix(hash, 0x5eedULL);
  }
  return hash;
}

void PhysicsWorld::DestroyFixtures(Collider2D& collider) {
  for (b2Fixture* fixture : collider._fixtures) {
    if (fixture->GetBody()->GetType() != b2_dynamicBody) _index->Remove(fixture);
    fixture->GetBody()->DestroyFixture(fixture);
  }
  collider._fixtures.clear();
}

void PhysicsWorld::BuildFixtures(Collider2D& collider) {
  b2Body* body = collider._host ? collider._host->_body : _ground;
  if (!body) return;
  std::vector<ColliderShape> shapes;
  collider.BuildShapes(shapes);
  if (shapes.empty()) return;
  // The index holds the pieces of bodies that are not dynamic only.
  if (body->GetType() == b2_staticBody) InvalidateIndex();
  if (body->GetType() == b2_kinematicBody) InvalidateKinematicIndex();
  const Placement placement = PlacementOf(collider, collider._host);
  const std::string who = "'" + collider.gameObject().name() + "'";

  b2FixtureDef def;
  def.friction = collider._friction;
  def.restitution = collider._bounciness;
  def.density = collider._density;
  def.isSensor = collider._isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);

  for (const ColliderShape& shape : shapes) {
    switch (shape.kind) {
      case ColliderShape::Kind::Circle: {
        const Vector2 center = placement.Map(shape.center);
        const float radius = shape.radius * placement.scale;
        if (!Finite(center) || !std::isfinite(radius) || radius < 1e-4f) {
          _runtime.log().Warning("CircleCollider2D on " + who + " has no usable radius; it is left out");
          continue;
        }
        b2CircleShape circle;
        circle.m_p.Set(center.x, center.y);
        circle.m_radius = radius;
        def.shape = &circle;
        collider._fixtures.push_back(body->CreateFixture(&def));
        break;
      }
      case ColliderShape::Kind::Polygon: {
        std::vector<Vector2> mapped;
        for (const Vector2& p : shape.points) mapped.push_back(placement.Map(p));
        std::vector<Vector2> hull = PolygonDecomposer::ConvexHull(mapped);
        // The engine welds corners closer than its slop and rejects slivers: check first.
        std::vector<Vector2> corners;
        for (const Vector2& p : hull) {
          if (!Finite(p)) continue;
          if (!corners.empty() && glm::distance(corners.back(), p) <= b2_linearSlop) continue;
          corners.push_back(p);
        }
        while (corners.size() > 1 && glm::distance(corners.front(), corners.back()) <= b2_linearSlop) corners.pop_back();
        if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices ||
            std::fabs(PolygonDecomposer::SignedArea(corners)) < 1e-6f) {
          _runtime.log().Warning("a piece of the collider on " + who + " is too small or thin; it is left out");
          continue;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < corners.size(); ++i) vertices[i].Set(corners[i].x, corners[i].y);
        b2PolygonShape polygon;
        polygon.Set(vertices, static_cast<int32>(corners.size()));
        def.shape = &polygon;
        collider._fixtures.push_back(body->CreateFixture(&def));
        break;
      }
      case ColliderShape::Kind::Chain: {
        std::vector<Vector2> mapped;
        for (const Vector2& p : shape.points) {
          const Vector2 m = placement.Map(p);
          if (Finite(m)) mapped.push_back(m);
        }
        // A mirroring transform would flip the solid side; keep it where the local points put it.
        if (placement.mirrored) std::reverse(mapped.begin(), mapped.end());
        const std::vector<Vector2> points = WeldChain(mapped, shape.loop);
        if (points.size() < (shape.loop ? 3u : 2u)) {
          _runtime.log().Warning("EdgeCollider2D on " + who + " has too few distinct points; it is left out");
          continue;
        }
        std::vector<b2Vec2> vertices;
        for (const Vector2& p : points) vertices.emplace_back(p.x, p.y);
        b2ChainShape chain;
        if (shape.loop) {
          chain.CreateLoop(vertices.data(), static_cast<int32>(vertices.size()));
        } else {
          // Ghost ends continue the first and last edge straight on.
          const b2Vec2 prev = 2.0f * vertices[0] - vertices[1];
          const b2Vec2 next = 2.0f * vertices.back() - vertices[vertices.size() - 2];
          chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), prev, next);
        }
        def.shape = &chain;
        collider._fixtures.push_back(body->CreateFixture(&def));
        break;
      }
    }
  }
}

// ---- queries ---------------------------------------------------------------------------------

std::optional<RaycastHit2D> PhysicsWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                                  bool hitTriggers) const {
  if (!Finite(origin) || !Finite(direction) || !std::isfinite(distance) || distance <= 0) return std::nullopt;
  const float length = glm::length(direction);
  if (!(length > 0)) return std::nullopt;
  const Vector2 end = origin + direction / length * distance;
  struct Callback : b2RayCastCallback {
    bool triggers = false;
    std::optional<RaycastHit2D> hit;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      if (!triggers && fixture->IsSensor()) return -1.0f;
      Collider2D* collider = ColliderOf(fixture);
      if (!collider) return -1.0f;
      RaycastHit2D h;
      h.collider = collider;
      h.rigidbody = collider->_host;
      h.point = Vector2(point.x, point.y);
      h.normal = Vector2(normal.x, normal.y);
      h.fraction = fraction;
      hit = h;
      return fraction;
    }
  } callback;
  callback.triggers = hitTriggers;
  _world->RayCast(&callback, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  if (callback.hit) callback.hit->distance = callback.hit->fraction * distance;
  return callback.hit;
}

std::optional<RaycastHit2D> PhysicsWorld::RaycastDown(const Vector2& origin, float distance) const {
  const Vector2 direction(0.0f, -1.0f);
  if (!Finite(origin) || !std::isfinite(distance) || distance <= 0) return std::nullopt;
  // The segment exactly as Raycast builds it.
  const Vector2 end = origin + direction / glm::length(direction) * distance;
  _index->RebuildIfNeeded(*_world);
  b2RayCastInput input;
  input.p1.Set(origin.x, origin.y);
  input.p2.Set(end.x, end.y);
  input.maxFraction = 1.0f;
  // A shape's fraction does not depend on the limit it is cast with, only whether it is kept:
  // casting every candidate in full and keeping the smallest is what the engine ends with.
  b2Fixture* best = nullptr;
  b2RayCastOutput bestOutput{};
  bool tied = false;
  auto cast = [&](b2Fixture* fixture, int child) {
    if (fixture->IsSensor() || ColliderOf(fixture) == nullptr) return;
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, child)) return;
    if (best == nullptr || output.fraction < bestOutput.fraction) {
      best = fixture;
      bestOutput = output;
      tied = false;
    } else if (output.fraction == bestOutput.fraction) {
      tied = true;
    }
  };
  // Boxes widened as the engine's tree widens them, so nothing a cast could hit is left out.
  const float skin = b2_aabbExtension;
  const float top = std::max(input.p1.y, input.p2.y) + skin;
  const float bottom = std::min(input.p1.y, input.p2.y) - skin;
  const float x0 = std::min(input.p1.x, input.p2.x), x1 = std::max(input.p1.x, input.p2.x);
  auto near = [&](const b2AABB& box) {
    return box.lowerBound.x - skin <= x1 && x0 <= box.upperBound.x + skin && box.lowerBound.y <= top &&
           bottom <= box.upperBound.y;
  };
  _index->VisitStaticSolids(x0 - skin, x1 + skin, [&](const FixtureIndex::Entry& e) {
    if (near(e.box)) cast(e.fixture, e.child);
  });
  for (const FixtureIndex::Mover& live : _index->kinematicSolids()) {
    if (near(live.fixture->GetAABB(live.child))) cast(live.fixture, live.child);
  }
  for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) {
    if (!body->IsEnabled() || body->GetType() != b2_dynamicBody) continue;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
        if (near(fixture->GetAABB(child))) cast(fixture, child);
      }
    }
  }
  if (best == nullptr) return std::nullopt;
  // Among equals the engine keeps the last it visits (or, at the very start, the first): its order.
  if (tied) return Raycast(origin, direction, distance);
  Collider2D* collider = ColliderOf(best);
  const float fraction = bestOutput.fraction;
  const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
  RaycastHit2D hit;
  hit.collider = collider;
  hit.rigidbody = collider->_host;
  hit.point = Vector2(point.x, point.y);
  hit.normal = Vector2(bestOutput.normal.x, bestOutput.normal.y);
  hit.fraction = fraction;
  hit.distance = fraction * distance;
  return hit;
}

// The closest hit along the probe, as the engine's ray cast would find it (each shape cast with
// the fraction found so far as its limit), over the solid static and kinematic pieces only.
std::optional<float> PhysicsWorld::GroundBelow(const Vector2& point, float depth) const {
  if (!Finite(point) || !(depth > 0)) return std::nullopt;
  _index->RebuildIfNeeded(*_world);
  b2RayCastInput input;
  input.p1.Set(point.x, point.y);
  input.p2.Set(point.x, point.y - depth);
  input.maxFraction = 1.0f;
  std::optional<float> y;
  auto cast = [&](b2Fixture* fixture, int child) {
    if (input.maxFraction == 0.0f) return;  // the engine stops at a hit right at the start
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, child)) return;
    const b2Vec2 hit = (1.0f - output.fraction) * input.p1 + output.fraction * input.p2;
    y = hit.y;
    input.maxFraction = output.fraction;
  };
  // Boxes widened as the engine's tree widens them, so nothing a cast could hit is left out.
  const float skin = b2_aabbExtension;
  const float top = input.p1.y + skin;
  const float bottom = input.p2.y - skin;
  auto near = [&](const b2AABB& box) {
    return box.lowerBound.x - skin <= point.x && point.x <= box.upperBound.x + skin && box.lowerBound.y <= top &&
           bottom <= box.upperBound.y;
  };
  _index->VisitStaticSolids(point.x, point.x, [&](const FixtureIndex::Entry& e) {
    if (near(e.box)) cast(e.fixture, e.child);
  });
  for (const FixtureIndex::Mover& live : _index->kinematicSolids()) {
    if (near(live.fixture->GetAABB(live.child))) cast(live.fixture, live.child);
  }
  return y;
}

Collider2D* PhysicsWorld::OverlapPoint(const Vector2& point, bool hitTriggers) const {
  if (!Finite(point)) return nullptr;
  struct Query : b2QueryCallback {
    b2Vec2 p;
    bool triggers = true;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      if (!triggers && fixture->IsSensor()) return true;
      if (!fixture->TestPoint(p)) return true;
      Collider2D* c = ColliderOf(fixture);
      if (c && (!found || c->_serial < found->_serial)) found = c;
      return true;
    }
  } query;
  query.p.Set(point.x, point.y);
  query.triggers = hitTriggers;
  b2AABB box;
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  _world->QueryAABB(&query, box);
  return query.found;
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const { return _contacts->IsTouching(a, b); }

std::size_t PhysicsWorld::touchingPairCount() const { return _contacts->touchingPairCount(); }

}  // namespace orvane::platform
