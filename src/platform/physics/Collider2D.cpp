/*
 * Holds the settings the 2D colliders share and passes changes on to the simulation. Enabling
 * registers the collider with the PhysicsWorld; while it is registered, _world, _host and
 * _fixtures tie it to its body. Friction, bounciness and density are written straight into the
 * existing fixtures, while trigger and shape changes ask the world for a rebuild. Without a world
 * or fixtures the setters just store the value.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane::platform {

Collider2D::~Collider2D() {
  if (_world) _world->ForgetCollider(*this);
}

void Collider2D::OnEnable() { runtime().Get<PhysicsWorld>().RegisterCollider(*this); }

void Collider2D::OnDisable() {
  if (_world) _world->UnregisterCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == _isTrigger) return;
  _isTrigger = trigger;
  // A pair changes kind: the old contacts end now and the new kind begins with the next step.
  if (_world) _world->RebuildCollider(*this, true);
}

void Collider2D::SetFriction(float friction) {
  if (!std::isfinite(friction)) return;
  _friction = std::max(0.0f, friction);
  for (b2Fixture* fixture : _fixtures) {
    fixture->SetFriction(_friction);
    // Box2D stores the mixed friction in a contact when the contact is created, so existing ones
    // keep the old value until they are reset. The body's list also covers its other fixtures,
    // hence the filter.
    for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
      b2Contact* contact = edge->contact;
      if (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture) contact->ResetFriction();
    }
  }
}

void Collider2D::SetBounciness(float bounciness) {
  if (!std::isfinite(bounciness)) return;
  _bounciness = std::max(0.0f, bounciness);
  for (b2Fixture* fixture : _fixtures) {
    fixture->SetRestitution(_bounciness);
    for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
      b2Contact* contact = edge->contact;
      if (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture) contact->ResetRestitution();
    }
  }
}

void Collider2D::SetDensity(float density) {
  if (!std::isfinite(density)) return;
  _density = std::max(0.0f, density);
  for (b2Fixture* fixture : _fixtures) fixture->SetDensity(_density);
  // Box2D leaves a body's mass data alone when a fixture's density changes, so the host has to
  // apply its mass again.
  if (_host) _host->ApplyMass();
}

void Collider2D::SetOffset(const Vector2& offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
  _offset = offset;
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  if (_world) _world->RebuildCollider(*this, false);
}

const std::string& Collider2D::tag() const { return gameObject().tag(); }

bool Collider2D::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // While registered, a null host means static, so the parents are not searched.
  if (_world) return _host;
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::IsTouching(const Collider2D& other) const { return _world && _world->IsTouching(*this, other); }

bool Collider2D::OverlapPoint(const Vector2& worldPoint) const {
  const b2Vec2 p(worldPoint.x, worldPoint.y);
  // With no fixtures the answer is false. Box2D chain shapes contain no point, so they never
  // match.
  for (const b2Fixture* fixture : _fixtures) {
    if (fixture->TestPoint(p)) return true;
  }
  return false;
}

}  // namespace orvane::platform
