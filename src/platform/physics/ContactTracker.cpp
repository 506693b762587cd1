/*
 * Turns Box2D contact begins and ends, plus overlaps handed in as a list, into enter, stay and
 * exit callbacks per collider pair. Begin, End and SetManualOverlaps only update the pair and mark
 * its key as changed; ResolveAndDeliver later compares each marked pair with what was last
 * reported, builds the events and then runs the callbacks. EndNow reports exits at once, and
 * Forget drops pairs silently. Callbacks can re-enter the tracker, so events name a pair by key
 * and id, _erasures tells when a lookup is needed, and event and scratch lists are kept per
 * nesting depth.
 */
#include "platform/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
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
// Only those that override the callback at hand: the others would do nothing.
void RecipientsOf(const Collider2D& collider, Rigidbody2D* body, unsigned hook, std::vector<ObjectRef<Component>>& out) {
  out.clear();
  auto add = [&out, hook](const GameObject& object) {
    for (const auto& component : object.components()) {
      if (component->overridesAny(hook)) out.push_back(component->SelfRef());
    }
  };
  add(collider.gameObject());
  // With the body on the collider's own object, a second pass would call the same components
  // twice.
  if (body && &body->gameObject() != &collider.gameObject()) add(body->gameObject());
}

}  // namespace

bool ContactTracker::Heard(Collider2D& collider, unsigned hooks) const {
  // A component list only changes with the activity generation, and the tree's shape with the
  // hierarchy generation: while both and the host stand, what was found still holds.
  const std::uint64_t activity = _runtime.activityGeneration();
  const std::uint64_t generation = _runtime.hierarchyGeneration();
  if (collider._listenKnown && collider._listenActivity == activity && collider._listenGeneration == generation &&
      collider._listenHost == collider._host) {
    return (collider._listenHooks & hooks) != 0;
  }
  const GameObject& own = collider.gameObject();
  const Rigidbody2D* host = collider._host;
  // Null when the body shares the collider's object, whose components are already scanned as own.
  const GameObject* hostObject = host && &host->gameObject() != &own ? &host->gameObject() : nullptr;
  const std::uint64_t version = own.componentsVersion();
  const std::uint64_t hostVersion = hostObject ? hostObject->componentsVersion() : 0;
  // A new activity generation alone does not force a rescan: if the component versions, host and
  // hierarchy still match, the stored hook mask stands and only the activity stamp below moves on.
  if (!collider._listenKnown || collider._listenVersion != version || collider._listenHost != host ||
      collider._listenHostVersion != hostVersion || collider._listenGeneration != generation) {
    static constexpr unsigned kAll[] = {Component::CollisionEnterHook, Component::CollisionStayHook,
                                        Component::CollisionExitHook,  Component::TriggerEnterHook,
                                        Component::TriggerStayHook,    Component::TriggerExitHook};
    unsigned found = 0;
    auto add = [&found](const GameObject& object) {
      for (const auto& component : object.components()) {
        for (unsigned hook : kAll) {
          if (component->overridesAny(hook)) found |= hook;
        }
      }
    };
    add(own);
    if (hostObject) add(*hostObject);
    collider._listenHooks = found;
    collider._listenKnown = true;
    collider._listenVersion = version;
    collider._listenHost = host;
    collider._listenHostVersion = hostVersion;
    collider._listenGeneration = generation;
  }
  collider._listenActivity = activity;
  return (collider._listenHooks & hooks) != 0;
}

// The key ignores argument order: serials 7 and 3 give {3, 7} whichever collider comes first, and
// lo and hi follow the same order.
ContactTracker::Key ContactTracker::KeyOf(const Collider2D& a, const Collider2D& b) {
  return a._serial < b._serial ? Key{a._serial, b._serial} : Key{b._serial, a._serial};
}

ContactTracker::Pair& ContactTracker::PairFor(Collider2D& a, Collider2D& b) {
  const Key key = KeyOf(a, b);
  auto it = _pairs.find(key);
  if (it != _pairs.end()) return it->second;
  Pair pair;
  // A fresh id for each creation lets FindAlive tell a pair that ended and was made again from the
  // one an event was built for, though both have the same key.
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

// Seen from lo, with a static collider counted as at rest: velocities (2, 0) for lo and (5, 0) for
// hi give (3, 0). FillCollision negates it for hi's side.
Vector2 ContactTracker::RelativeVelocity(const Collider2D& lo, const Collider2D& hi) {
  const Vector2 vLo = lo._host ? lo._host->velocity() : Vector2(0, 0);
  const Vector2 vHi = hi._host ? hi._host->velocity() : Vector2(0, 0);
  return vHi - vLo;
}

void ContactTracker::Begin(Collider2D& a, Collider2D& b, b2Contact* contact) {
  Pair& pair = PairFor(a, b);
  // Read at the first contact only, as a later reading could already include the solver's
  // response. An active pair that lost contact and regained it before the next resolve gets no new
  // enter, so it needs no new velocity.
  if (pair.total() == 0 && !pair.active) pair.enterRelativeVelocity = RelativeVelocity(*pair.lo, *pair.hi);
  ++pair.touching;
  pair.contacts.push_back(contact);
  MarkChanged(KeyOf(a, b));
}

void ContactTracker::End(Collider2D& a, Collider2D& b, b2Contact* contact) {
  const Key key = KeyOf(a, b);
  auto it = _pairs.find(key);
  if (it == _pairs.end()) return;
  Pair& pair = it->second;
  auto found = std::find(pair.contacts.begin(), pair.contacts.end(), contact);
  // A contact that isn't listed must not lower the count, or touching would fall out of step with
  // contacts.
  if (found == pair.contacts.end()) return;
  pair.contacts.erase(found);
  --pair.touching;
  // The pair stays in the map even without contacts, so that ResolveAndDeliver can still report
  // its exit.
  MarkChanged(key);
}

// _manual is kept sorted and takes a binary search; _changed is in arrival order and is scanned
// whole, duplicates included.
void ContactTracker::Unmark(const Key& key) {
  std::erase(_changed, key);
  auto it = std::lower_bound(_manual.begin(), _manual.end(), key);
  if (it != _manual.end() && *it == key) _manual.erase(it);
}

// Compares the new overlap list with the previous one, both sorted by key: going from {A, B} to
// {B, C} sets manual on C, clears it on A and leaves B unmarked.
void ContactTracker::SetManualOverlaps(const std::vector<std::pair<Collider2D*, Collider2D*>>& overlaps) {
  if (overlaps.empty() && _manual.empty()) return;
  _manualScratch.clear();
  for (const auto& [a, b] : overlaps) _manualScratch.push_back({KeyOf(*a, *b), a, b});
  // Entries with the same key name the same pair, so their order does not matter.
  std::sort(_manualScratch.begin(), _manualScratch.end(),
            [](const ManualOverlap& x, const ManualOverlap& y) { return x.key < y.key; });
  _manualNow.clear();
  for (const ManualOverlap& overlap : _manualScratch) {
    if (!_manualNow.empty() && _manualNow.back() == overlap.key) continue;
    _manualNow.push_back(overlap.key);
    if (std::binary_search(_manual.begin(), _manual.end(), overlap.key)) continue;
    Pair& pair = PairFor(*overlap.a, *overlap.b);
    if (pair.total() == 0 && !pair.active) pair.enterRelativeVelocity = RelativeVelocity(*pair.lo, *pair.hi);
    pair.manual = true;
    MarkChanged(overlap.key);
  }
  for (const Key& key : _manual) {
    if (std::binary_search(_manualNow.begin(), _manualNow.end(), key)) continue;
    auto it = _pairs.find(key);
    if (it == _pairs.end()) continue;
    it->second.manual = false;
    MarkChanged(key);
  }
  _manual.swap(_manualNow);
}

// Ends the named colliders' pairs without waiting for the next resolve. Manual overlap is dropped
// here, but a pair whose total is still above zero is kept: its contacts have to be ended through
// End first.
void ContactTracker::EndNow(const std::vector<Collider2D*>& colliders) {
  // Usually one collider (a coin picked up): a short list beats a set.
  std::vector<std::uint64_t>& serials = _serialScratch;
  serials.clear();
  for (const Collider2D* c : colliders) serials.push_back(c->_serial);
  auto named = [&serials](std::uint64_t serial) {
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
  };
  std::vector<Event> exits;
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    Pair& pair = it->second;
    if (!named(it->first.lo) && !named(it->first.hi)) {
      ++it;
      continue;
    }
    pair.manual = false;
    // Taken out of _manual too, so that the same overlap in a later SetManualOverlaps counts as
    // new and starts the pair again.
    if (auto at = std::lower_bound(_manual.begin(), _manual.end(), it->first); at != _manual.end() && *at == it->first) {
      _manual.erase(at);
    }
    if (pair.total() > 0) {
      ++it;
      continue;
    }
    if (pair.active) {
      // Copied out before the erase, since the exit is delivered when the pair no longer exists.
      Event event{Kind::Exit, pair.trigger, it->first, pair.id, pair.lo, pair.hi,
                  RelativeVelocity(*pair.lo, *pair.hi), {pair.sideEntered[0], pair.sideEntered[1]}};
      exits.push_back(event);
    }
    std::erase(_changed, it->first);
    it = _pairs.erase(it);
    ++_erasures;
  }
  // Delivered after the loop because a callback may change _pairs and invalidate the iterator, or
  // call EndNow again and overwrite the shared serial list.
  for (const Event& event : exits) Deliver(event, _erasures);
}

// No exit is delivered. Raising _erasures makes stays already queued look their pair up again, as
// enters do anyway, so those of a forgotten collider are dropped before its pointers are used.
void ContactTracker::Forget(const Collider2D& collider) {
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    if (it->first.lo == collider._serial || it->first.hi == collider._serial) {
      Unmark(it->first);
      it = _pairs.erase(it);
      ++_erasures;
    } else {
      ++it;
    }
  }
}

void ContactTracker::ResolveAndDeliver(std::uint64_t step) {
  // Trigger enter, stay, exit, then collision enter, stay, exit; key order within each, so each
  // kind goes to its own list. The lists are this call's own: a callback may step again or end
  // contacts.
  if (_resolveDepth == _events.size()) _events.push_back(std::make_unique<EventLists>());
  EventLists& events = *_events[_resolveDepth];
  ++_resolveDepth;
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{_resolveDepth};
  for (auto& list : events) list.clear();
  // Filled where it lies in its list: an event built aside and copied in stalls on the copy.
  auto push = [&events](Kind kind, const Key& key, const Pair& pair, const Vector2& relativeVelocity, bool side0,
                        bool side1) -> Event& {
    // Triggers fill lists 0 to 2 and collisions 3 to 5: a trigger exit goes to 0 + 2 = 2, a
    // collision stay to 3 + 1 = 4.
    Event& e = events[static_cast<std::size_t>((pair.trigger ? 0 : 3) + static_cast<int>(kind))].emplace_back();
    e.kind = kind;
    e.trigger = pair.trigger;
    e.key = key;
    e.id = pair.id;
    e.lo = pair.lo;
    e.hi = pair.hi;
    e.relativeVelocity = relativeVelocity;
    e.sides[0] = side0;
    e.sides[1] = side1;
    return e;
  };
  // A pair may be marked several times between resolves; after this each is judged once, on its
  // present state.
  std::sort(_changed.begin(), _changed.end());
  _changed.erase(std::unique(_changed.begin(), _changed.end()), _changed.end());
  for (const Key& key : _changed) {
    auto it = _pairs.find(key);
    if (it == _pairs.end()) continue;
    Pair& pair = it->second;
    if (pair.total() > 0) {
      // A pair already active lost and regained contact, or just changed its number of contacts,
      // so it gets neither an exit nor a second enter.
      if (!pair.active) {
        pair.active = true;
        pair.enterStep = step;
        push(Kind::Enter, key, pair, pair.enterRelativeVelocity, true, true);
      }
      continue;
    }
    // A pair that began and ended between two resolves was never active and vanishes without any
    // callback.
    if (pair.active) {
      push(Kind::Exit, key, pair, RelativeVelocity(*pair.lo, *pair.hi), pair.sideEntered[0], pair.sideEntered[1]);
    }
    _pairs.erase(it);
    ++_erasures;
  }
  // Emptied before the callbacks run, so keys they mark wait for the next resolve.
  _changed.clear();
  // The velocity of a stay nobody hears is read only when some callback is about to run (no
  // body has moved before then), as one may bring a listener for it.
  bool velocitiesPending = false;
  for (auto& [key, pair] : _pairs) {
    // The step test keeps a pair that entered in this step from also getting a stay.
    if (pair.active && pair.enterStep != step && pair.total() > 0) {
      const bool quiet = StaysQuiet(pair);
      // Trigger callbacks carry no velocity.
      const bool pending = quiet && !pair.trigger;
      const Vector2 relative = pair.trigger || pending ? Vector2(0, 0) : RelativeVelocity(*pair.lo, *pair.hi);
      Event& e = push(Kind::Stay, key, pair, relative, true, true);
      e.quiet = quiet;
      e.velocityPending = pending;
      velocitiesPending |= pending;
    }
  }
  // A stay nobody heard when it was made is heard by nobody while no listener came or moved.
  const std::array<std::uint64_t, 3> listeners = ListenKey();
  const std::uint64_t erasures = _erasures;
  for (const auto& list : events) {
    for (const Event& event : list) {
      if (event.quiet && _runtime.activityGeneration() == listeners[0] &&
          _runtime.hierarchyGeneration() == listeners[1] && _hostEpoch == listeners[2]) {
        continue;
      }
      if (velocitiesPending) {
        velocitiesPending = false;
        // List 4, the collision stays, gets all its postponed velocities at once, before the first
        // callback can move a body.
        for (Event& stay : events[static_cast<std::size_t>(3 + static_cast<int>(Kind::Stay))]) {
          if (stay.velocityPending) stay.relativeVelocity = RelativeVelocity(*stay.lo, *stay.hi);
          stay.velocityPending = false;
        }
      }
      Deliver(event, erasures);
    }
  }
}

std::array<std::uint64_t, 3> ContactTracker::ListenKey() const {
  return {_runtime.activityGeneration(), _runtime.hierarchyGeneration(), _hostEpoch};
}

// The answer is kept on the pair together with the ListenKey it was found under, so while that key
// stands neither side is asked again.
bool ContactTracker::StaysQuiet(Pair& pair) const {
  const std::array<std::uint64_t, 3> key = ListenKey();
  if (!pair.quietKnown || pair.quietKey[0] != key[0] || pair.quietKey[1] != key[1] || pair.quietKey[2] != key[2]) {
    const unsigned hook = pair.trigger ? Component::TriggerStayHook : Component::CollisionStayHook;
    pair.quiet = !Heard(*pair.lo, hook) && !Heard(*pair.hi, hook);
    pair.quietKnown = true;
    pair.quietKey = key;
  }
  return pair.quiet;
}

void ContactTracker::Deliver(const Event& event, std::uint64_t erasures) {
  for (int side = 0; side < 2; ++side) {
    if (event.kind == Kind::Stay) {
      // A pair only ends by being erased: while nothing was since the events were made, it stands.
      if (_erasures != erasures && !FindAlive(event.key, event.id)) return;
    } else if (event.kind == Kind::Enter) {
      Pair* pair = FindAlive(event.key, event.id);
      if (!pair) return;  // ended by an earlier callback; its exit went to whoever had the enter
      // Noted before the callback: if lo's side ends the pair while handling its enter, hi gets no
      // enter, and the exit goes to lo alone.
      pair->sideEntered[side] = true;
    } else if (!event.sides[side]) {
      continue;
    }
    DeliverSide(event, side);
  }
}

unsigned ContactTracker::HookOf(const Event& event) {
  // Rows are collision, then trigger; the columns rely on Kind running enter, stay, exit from
  // zero.
  static constexpr unsigned kHooks[2][3] = {
      {Component::CollisionEnterHook, Component::CollisionStayHook, Component::CollisionExitHook},
      {Component::TriggerEnterHook, Component::TriggerStayHook, Component::TriggerExitHook}};
  return kHooks[event.trigger ? 1 : 0][static_cast<int>(event.kind)];
}

void ContactTracker::DeliverSide(const Event& event, int side) {
  Collider2D& self = side == 0 ? *event.lo : *event.hi;
  Collider2D& other = side == 0 ? *event.hi : *event.lo;
  if (!Heard(self, HookOf(event))) return;  // a plain track piece
  // One scratch per nesting depth, since a callback that causes further deliveries would otherwise
  // overwrite the recipients and collision still in use here.
  if (_depth == _scratch.size()) _scratch.push_back(std::make_unique<Scratch>());
  Scratch& scratch = *_scratch[_depth];
  ++_depth;
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{_depth};
  RecipientsOf(self, self._host, HookOf(event), scratch.recipients);
  if (scratch.recipients.empty()) return;  // nobody on this side listens (a plain track piece)
  // A pair only ends by being erased, so while nothing was erased it needs no lookup.
  const std::uint64_t erasures = _erasures;
  auto ended = [&] {
    return event.kind != Kind::Exit && _erasures != erasures && !FindAlive(event.key, event.id);
  };
  if (event.trigger) {
    for (const auto& ref : scratch.recipients) {
      if (ended()) return;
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
  Collision2D& collision = scratch.collision;
  // An exit passes no pair, which leaves its contact list empty.
  FillCollision(collision, event.kind == Kind::Exit ? nullptr : FindAlive(event.key, event.id), event, side);
  for (const auto& ref : scratch.recipients) {
    if (ended()) return;
    Component* c = ref.Get();
    if (!c) continue;
    switch (event.kind) {
      case Kind::Enter: c->OnCollisionEnter2D(collision); break;
      case Kind::Stay: c->OnCollisionStay2D(collision); break;
      case Kind::Exit: c->OnCollisionExit2D(collision); break;
    }
  }
}

void ContactTracker::FillCollision(Collision2D& collision, const Pair* pair, const Event& event, int side) const {
  Collider2D* self = side == 0 ? event.lo : event.hi;
  Collider2D* other = side == 0 ? event.hi : event.lo;
  collision.collider = other;
  collision.rigidbody = other->_host;
  collision.otherCollider = self;
  collision.otherRigidbody = self->_host;
  collision.relativeVelocity = side == 0 ? event.relativeVelocity : -event.relativeVelocity;
  collision.contacts.clear();
  if (!pair) return;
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
      // An engine normal of (1, 0) with our fixture as A points away from us and becomes (-1, 0);
      // with ours as B it already points toward us.
      point.normal = Vector2(world.normal.x, world.normal.y) * sign;
      point.separation = world.separations[i];
      point.normalImpulse = manifold->points[i].normalImpulse;
      point.tangentImpulse = manifold->points[i].tangentImpulse;
      collision.contacts.push_back(point);
    }
  }
}

// Follows Begin, End and manual overlaps at once, so it can differ from the callbacks delivered so
// far.
bool ContactTracker::IsTouching(const Collider2D& a, const Collider2D& b) const {
  auto it = _pairs.find(KeyOf(a, b));
  return it != _pairs.end() && it->second.total() > 0;
}

std::size_t ContactTracker::touchingPairCount() const {
  // Pairs that no longer touch can still sit in the map until their exit is resolved, so the map's
  // size would count too many.
  return static_cast<std::size_t>(
      std::count_if(_pairs.begin(), _pairs.end(), [](const auto& entry) { return entry.second.total() > 0; }));
}

}  // namespace orvane::platform
