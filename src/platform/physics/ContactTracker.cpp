#include "platform/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane::platform {

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Components that hear about a collider's contacts: those of its own object and, when the body
// sits on another object (a child collider), those of the body's object.
std::vector<ObjectRef<Component>> RecipientsOf(const Collider2D& collider, Rigidbody2D* body) {
  std::vector<ObjectRef<Component>> out;
  auto add = [&out](const GameObject& object) {
    for (const auto& component : object.components()) out.push_back(component->SelfRef());
  };
  add(collider.gameObject());
  if (body && &body->gameObject() != &collider.gameObject()) add(body->gameObject());
  return out;
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const Collider2D& a, const Collider2D& b) {
  return a._serial < b._serial ? Key{a._serial, b._serial} : Key{b._serial, a._serial};
}

ContactTracker::Pair& ContactTracker::PairFor(Collider2D& a, Collider2D& b) {
  const Key key = KeyOf(a, b);
  auto it = _pairs.find(key);
  if (it != _pairs.end()) return it->second;
  Pair pair;
  pair.id = ++_nextId;
  pair.lo = a._serial < b._serial ? &a : &b;
  pair.hi = a._serial < b._serial ? &b : &a;
  pair.trigger = a.isTrigger() || b.isTrigger();
  return _pairs.emplace(key, std::move(pair)).first->second;
}

ContactTracker::Pair* ContactTracker::FindAlive(const Key& key, std::uint64_t id) {
  auto it = _pairs.find(key);
  return it != _pairs.end() && it->second.id == id ? &it->second : nullptr;
}

Vector2 ContactTracker::RelativeVelocity(const Collider2D& lo, const Collider2D& hi) {
  const Vector2 vLo = lo._host ? lo._host->velocity() : Vector2(0, 0);
  const Vector2 vHi = hi._host ? hi._host->velocity() : Vector2(0, 0);
  return vHi - vLo;
}

void ContactTracker::Begin(Collider2D& a, Collider2D& b, b2Contact* contact) {
  Pair& pair = PairFor(a, b);
  if (pair.total() == 0 && !pair.active) pair.enterRelativeVelocity = RelativeVelocity(*pair.lo, *pair.hi);
  ++pair.touching;
  pair.contacts.push_back(contact);
  _changed.insert(KeyOf(a, b));
}

void ContactTracker::End(Collider2D& a, Collider2D& b, b2Contact* contact) {
  const Key key = KeyOf(a, b);
  auto it = _pairs.find(key);
  if (it == _pairs.end()) return;
  Pair& pair = it->second;
  auto found = std::find(pair.contacts.begin(), pair.contacts.end(), contact);
  if (found == pair.contacts.end()) return;
  pair.contacts.erase(found);
  --pair.touching;
  _changed.insert(key);
}

void ContactTracker::SetManualOverlaps(const std::vector<std::pair<Collider2D*, Collider2D*>>& overlaps) {
  std::set<Key> now;
  for (const auto& [a, b] : overlaps) {
    const Key key = KeyOf(*a, *b);
    if (!now.insert(key).second) continue;
    if (_manual.count(key)) continue;
    Pair& pair = PairFor(*a, *b);
    if (pair.total() == 0 && !pair.active) pair.enterRelativeVelocity = RelativeVelocity(*pair.lo, *pair.hi);
    pair.manual = true;
    _changed.insert(key);
  }
  for (const Key& key : _manual) {
    if (now.count(key)) continue;
    auto it = _pairs.find(key);
    if (it == _pairs.end()) continue;
    it->second.manual = false;
    _changed.insert(key);
  }
  _manual = std::move(now);
}

void ContactTracker::EndNow(const std::vector<Collider2D*>& colliders) {
  std::set<std::uint64_t> serials;
  for (const Collider2D* c : colliders) serials.insert(c->_serial);
  std::vector<Event> exits;
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    Pair& pair = it->second;
    if (!serials.count(it->first.lo) && !serials.count(it->first.hi)) {
      ++it;
      continue;
    }
    pair.manual = false;
    _manual.erase(it->first);
    if (pair.total() > 0) {
      ++it;
      continue;
    }
    if (pair.active) {
      Event event{Kind::Exit, pair.trigger, it->first, pair.id, pair.lo, pair.hi,
                  RelativeVelocity(*pair.lo, *pair.hi), {pair.sideEntered[0], pair.sideEntered[1]}};
      exits.push_back(event);
    }
    _changed.erase(it->first);
    it = _pairs.erase(it);
  }
  for (const Event& event : exits) Deliver(event);
}

void ContactTracker::Forget(const Collider2D& collider) {
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    if (it->first.lo == collider._serial || it->first.hi == collider._serial) {
      _changed.erase(it->first);
      _manual.erase(it->first);
      it = _pairs.erase(it);
    } else {
      ++it;
    }
  }
}

void ContactTracker::ResolveAndDeliver(std::uint64_t step) {
  std::vector<Event> events;
  for (const Key& key : _changed) {
    auto it = _pairs.find(key);
    if (it == _pairs.end()) continue;
    Pair& pair = it->second;
    if (pair.total() > 0) {
      if (!pair.active) {
        pair.active = true;
        pair.enterStep = step;
        events.push_back({Kind::Enter, pair.trigger, key, pair.id, pair.lo, pair.hi, pair.enterRelativeVelocity,
                          {true, true}});
      }
      continue;
    }
    if (pair.active) {
      events.push_back({Kind::Exit, pair.trigger, key, pair.id, pair.lo, pair.hi,
                        RelativeVelocity(*pair.lo, *pair.hi), {pair.sideEntered[0], pair.sideEntered[1]}});
    }
    _pairs.erase(it);
  }
  _changed.clear();
  for (auto& [key, pair] : _pairs) {
    if (pair.active && pair.enterStep != step && pair.total() > 0) {
      events.push_back({Kind::Stay, pair.trigger, key, pair.id, pair.lo, pair.hi,
                        RelativeVelocity(*pair.lo, *pair.hi), {true, true}});
    }
  }
  // Trigger enter, stay, exit, then collision enter, stay, exit.
  auto category = [](const Event& e) { return (e.trigger ? 0 : 3) + static_cast<int>(e.kind); };
  std::stable_sort(events.begin(), events.end(),
                   [&](const Event& a, const Event& b) { return category(a) < category(b); });
  for (const Event& event : events) Deliver(event);
}

void ContactTracker::Deliver(const Event& event) {
  for (int side = 0; side < 2; ++side) {
    if (event.kind != Kind::Exit) {
      Pair* pair = FindAlive(event.key, event.id);
      if (!pair) return;  // ended by an earlier callback; its exit went to whoever had the enter
      if (event.kind == Kind::Enter) pair->sideEntered[side] = true;
    } else if (!event.sides[side]) {
      continue;
    }
    DeliverSide(event, side);
  }
}

void ContactTracker::DeliverSide(const Event& event, int side) {
  Collider2D& self = side == 0 ? *event.lo : *event.hi;
  Collider2D& other = side == 0 ? *event.hi : *event.lo;
  const std::vector<ObjectRef<Component>> recipients = RecipientsOf(self, self._host);
  if (event.trigger) {
    for (const auto& ref : recipients) {
      if (event.kind != Kind::Exit && !FindAlive(event.key, event.id)) return;
      Component* c = ref.Get();
      if (!c) continue;
      switch (event.kind) {
        case Kind::Enter: c->OnTriggerEnter2D(other); break;
        case Kind::Stay: c->OnTriggerStay2D(other); break;
        case Kind::Exit: c->OnTriggerExit2D(other); break;
      }
    }
    return;
  }
  const Collision2D collision =
      MakeCollision(event.kind == Kind::Exit ? nullptr : FindAlive(event.key, event.id), event, side);
  for (const auto& ref : recipients) {
    if (event.kind != Kind::Exit && !FindAlive(event.key, event.id)) return;
    Component* c = ref.Get();
    if (!c) continue;
    switch (event.kind) {
      case Kind::Enter: c->OnCollisionEnter2D(collision); break;
      case Kind::Stay: c->OnCollisionStay2D(collision); break;
      case Kind::Exit: c->OnCollisionExit2D(collision); break;
    }
  }
}

Collision2D ContactTracker::MakeCollision(const Pair* pair, const Event& event, int side) const {
  Collider2D* self = side == 0 ? event.lo : event.hi;
  Collider2D* other = side == 0 ? event.hi : event.lo;
  Collision2D collision;
  collision.collider = other;
  collision.rigidbody = other->_host;
  collision.otherCollider = self;
  collision.otherRigidbody = self->_host;
  collision.relativeVelocity = side == 0 ? event.relativeVelocity : -event.relativeVelocity;
  if (!pair) return collision;
  for (b2Contact* contact : pair->contacts) {
    const b2Manifold* manifold = contact->GetManifold();
    if (manifold->pointCount == 0) continue;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    // The engine's normal points from fixture A to fixture B.
    const float sign = ColliderOf(contact->GetFixtureA()) == self ? -1.0f : 1.0f;
    for (int i = 0; i < manifold->pointCount; ++i) {
      ContactPoint2D point;
      point.point = Vector2(world.points[i].x, world.points[i].y);
      point.normal = Vector2(world.normal.x, world.normal.y) * sign;
      point.separation = world.separations[i];
      point.normalImpulse = manifold->points[i].normalImpulse;
      point.tangentImpulse = manifold->points[i].tangentImpulse;
      collision.contacts.push_back(point);
    }
  }
  return collision;
}

bool ContactTracker::IsTouching(const Collider2D& a, const Collider2D& b) const {
  auto it = _pairs.find(KeyOf(a, b));
  return it != _pairs.end() && it->second.total() > 0;
}

std::size_t ContactTracker::touchingPairCount() const {
  return static_cast<std::size_t>(
      std::count_if(_pairs.begin(), _pairs.end(), [](const auto& entry) { return entry.second.total() > 0; }));
}

}  // namespace orvane::platform
