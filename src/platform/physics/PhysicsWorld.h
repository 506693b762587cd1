#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Fixture;

namespace orvane::platform {

class Collider2D;
class ContactTracker;
class DebrisBody3D;
class FixtureIndex;
class GameObject;
class Rigidbody2D;

// The 2D physics of one runtime: one Box2D world stepped once per fixed step, after the
// FixedUpdates. Around each step it syncs bodies that code moved through their transforms, applies
// move-to targets, writes body poses back to the transforms, then delivers the step's contact and
// trigger callbacks. Reach it with runtime.Get<PhysicsWorld>(); the components register themselves.
// Units are metres, kilograms and seconds; keep moving bodies between 0.1 and 10 m across.
class PhysicsWorld : public FrameSystem {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector2 gravity() const;
  void SetGravity(const Vector2& gravity);
  int velocityIterations() const { return _velocityIterations; }
  int positionIterations() const { return _positionIterations; }
  void SetIterations(int velocityIterations, int positionIterations);

  void PhysicsStep(double h) override;

  // Closest non-trigger (or any, with hitTriggers) collider along the segment.
  std::optional<RaycastHit2D> Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                      bool hitTriggers = false) const;
  // Raycast(origin, (0, -1), distance) for solids, to the bit, at a fraction of the cost: the
  // pieces near the line come from the index and the moving bodies instead of the engine's tree.
  // Where the engine's visiting order would decide (two pieces at the same closest fraction), the
  // engine is asked.
  std::optional<RaycastHit2D> RaycastDown(const Vector2& origin, float distance) const;
  // A collider whose area contains the point (edge chains have none).
  Collider2D* OverlapPoint(const Vector2& point, bool hitTriggers = true) const;
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;

  std::uint64_t stepCount() const { return _stepCount; }
  // Wall time spent inside the engine's own step so far, over the steps taken while timing was
  // on: what the layer around it costs is measured against this. Off by default, as timing
  // costs two clock reads a step.
  std::chrono::nanoseconds engineStepTime() const { return _engineStepTime; }
  void SetTimeEngineStep(bool on) { _timeEngineStep = on; }
  std::size_t bodyCount() const { return _bodies.size(); }
  std::size_t colliderCount() const { return _colliders.size(); }
  // Collider pairs touching or overlapping now.
  std::size_t touchingPairCount() const;
  Runtime& runtime() const { return _runtime; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class DebrisBody3D;
  friend class ContactTracker;
  class Listener;

  void RegisterBody(Rigidbody2D& body);
  void UnregisterBody(Rigidbody2D& body);
  void RegisterCollider(Collider2D& collider);
  void UnregisterCollider(Collider2D& collider);
  void ForgetCollider(Collider2D& collider);  // silent: the collider is being deleted
  void ForgetBody(Rigidbody2D& body);
  // Rebuilds the collider's fixtures; endContactsNow ends its contacts with exit callbacks now.
  void RebuildCollider(Collider2D& collider, bool endContactsNow);
  void RegisterDebris(DebrisBody3D& debris);
  void UnregisterDebris(DebrisBody3D& debris);
  // Ends the contacts of these colliders now, with exit callbacks (deactivation, type switch).
  void EndContactsNow(const std::vector<Collider2D*>& colliders);

  Rigidbody2D* ResolveHost(const Collider2D& collider) const;
  void Attach(Collider2D& collider, Rigidbody2D* host);
  void BuildFixtures(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  std::uint64_t PlacementStamp(const Collider2D& collider) const;
  bool IsBeingDestroyed(const GameObject& object) const;

  // Top of the solid static or kinematic surface under the point, for debris to land on.
  std::optional<float> GroundBelow(const Vector2& point, float depth) const;
  void SyncBeforeStep(float h);
  bool PlacementsMayHaveChanged();
  void ResyncColliders();
  void UpdateManualOverlaps();
  // After fixtures, body types, enabled states or static poses changed.
  void InvalidateIndex();
  // After a change to kinematic bodies only: the static pieces stay indexed.
  void InvalidateKinematicIndex();
  void ForgetFixturesOf(b2Body& body);  // it is about to be destroyed
  b2World& world() const { return *_world; }
  b2Body* ground() const { return _ground; }
  ContactTracker& contacts() const { return *_contacts; }

  Runtime& _runtime;
  std::unique_ptr<b2World> _world;
  std::unique_ptr<Listener> _listener;
  std::unique_ptr<ContactTracker> _contacts;
  std::unique_ptr<FixtureIndex> _index;
  b2Body* _ground = nullptr;  // static colliders and freeze anchors
  std::vector<Rigidbody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  std::vector<DebrisBody3D*> _debris;
  // Per-step copies, kept to spare an allocation each step.
  std::vector<Rigidbody2D*> _bodyScratch;
  std::vector<Collider2D*> _colliderScratch;
  std::vector<DebrisBody3D*> _debrisScratch;
  std::vector<std::pair<Collider2D*, Collider2D*>> _overlapScratch;
  std::vector<b2Fixture*> _foundScratch;
  int _velocityIterations = 8;
  int _positionIterations = 3;
  std::uint64_t _nextSerial = 0;
  std::uint64_t _stepCount = 0;
  std::chrono::nanoseconds _engineStepTime{0};
  // What the colliders' placements were last checked against.
  std::uint64_t _syncedGeneration = 0;
  std::uint64_t _syncedTransformChanges = 0;
  // When every body's stamp was last known to match its transforms: while the tree and the
  // watched transforms are as they were then, no body was moved by code.
  bool _bodyStampsKnown = false;
  std::uint64_t _bodyStampGeneration = 0;
  std::uint64_t _bodyStampTransformChanges = 0;
  bool _stepping = false;
  bool _timeEngineStep = false;
};

}  // namespace orvane::platform
