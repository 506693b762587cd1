#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/Collision2D.h"

class b2Contact;

namespace orvane::platform {

class Collider2D;
class Component;
class Runtime;

// Turns the engine's per-fixture, per-chain-edge contacts into one contact per collider pair:
// enter when the first sub-contact of the pair begins touching, exit when the last one ends.
// Changes are buffered during the step and delivered after it, to the components of each
// collider's object and of its body's object.
class ContactTracker {
 public:
  explicit ContactTracker(const Runtime& runtime) : _runtime(runtime) {}
  ContactTracker(const ContactTracker&) = delete;
  ContactTracker& operator=(const ContactTracker&) = delete;

  // From the engine's listener, during the step or while fixtures are destroyed.
  void Begin(Collider2D& a, Collider2D& b, b2Contact* contact);
  void End(Collider2D& a, Collider2D& b, b2Contact* contact);
  // Overlaps found by our own test for pairs the engine does not report (kinematic against
  // kinematic or static with a trigger). Replaces the previous step's set.
  void SetManualOverlaps(const std::vector<std::pair<Collider2D*, Collider2D*>>& overlaps);

  // Ends every pair of these colliders that no longer touches, with exit callbacks now.
  void EndNow(const std::vector<Collider2D*>& colliders);
  // Drops the collider's pairs without callbacks (it is being deleted).
  void Forget(const Collider2D& collider);
  // After a step: enter/exit for pairs whose touching state changed, stay for the rest.
  void ResolveAndDeliver(std::uint64_t step);

  // A collider was moved to another body (or to none): who hears it may have changed.
  void NoteHostChange() { ++_hostEpoch; }

  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  std::size_t touchingPairCount() const;

 private:
  struct Key {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    auto operator<=>(const Key&) const = default;
  };
  struct Pair {
    std::uint64_t id = 0;
    Collider2D* lo = nullptr;
    Collider2D* hi = nullptr;
    bool trigger = false;
    int touching = 0;      // engine sub-contacts touching now
    bool manual = false;   // our own overlap test says they overlap
    bool active = false;   // enter has been sent (or queued)
    bool sideEntered[2] = {false, false};
    std::uint64_t enterStep = 0;
    std::vector<b2Contact*> contacts;
    Vector2 enterRelativeVelocity{0, 0};  // hi's velocity minus lo's when it began
    // Nobody on either side hears its stays, as found under `quietKey`.
    bool quiet = false;
    bool quietKnown = false;
    std::array<std::uint64_t, 3> quietKey{};
    int total() const { return touching + (manual ? 1 : 0); }
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool trigger;
    Key key;
    std::uint64_t id;
    Collider2D* lo;
    Collider2D* hi;
    Vector2 relativeVelocity;  // hi minus lo
    bool sides[2];             // which sides heard the enter (exits go only to them)
    bool quiet = false;        // a stay nobody heard when it was made
    bool velocityPending = false;
  };

  // Buffers one delivery fills; one per nesting level, as a callback may end contacts at once.
  struct Scratch {
    std::vector<ObjectRef<Component>> recipients;
    Collision2D collision;
  };
  struct ManualOverlap {
    Key key;
    Collider2D* a;
    Collider2D* b;
  };

  static Key KeyOf(const Collider2D& a, const Collider2D& b);
  void MarkChanged(const Key& key) { _changed.push_back(key); }
  void Unmark(const Key& key);
  Pair& PairFor(Collider2D& a, Collider2D& b);
  Pair* FindAlive(const Key& key, std::uint64_t id);
  // erasures: the count when the events were made.
  void Deliver(const Event& event, std::uint64_t erasures);
  void DeliverSide(const Event& event, int side);
  static Vector2 RelativeVelocity(const Collider2D& lo, const Collider2D& hi);
  // Whether any component hearing the collider overrides one of the hooks (kept per collider).
  bool Heard(Collider2D& collider, unsigned hooks) const;
  static unsigned HookOf(const Event& event);
  // What who-hears-what was found under: the runtime's activity and tree generations and the
  // host changes here.
  std::array<std::uint64_t, 3> ListenKey() const;
  bool StaysQuiet(Pair& pair) const;
  void FillCollision(Collision2D& collision, const Pair* pair, const Event& event, int side) const;

  const Runtime& _runtime;
  std::map<Key, Pair> _pairs;
  std::vector<Key> _changed;  // may repeat; sorted and made unique when resolved
  std::vector<Key> _manual;   // sorted
  std::vector<ManualOverlap> _manualScratch;
  std::vector<Key> _manualNow;
  std::vector<std::uint64_t> _serialScratch;
  static constexpr std::size_t kCategories = 6;
  using EventLists = std::array<std::vector<Event>, kCategories>;
  std::vector<std::unique_ptr<EventLists>> _events;  // one set per nesting level of delivery
  std::size_t _resolveDepth = 0;
  std::vector<std::unique_ptr<Scratch>> _scratch;
  std::size_t _depth = 0;
  std::uint64_t _erasures = 0;  // pairs erased so far
  std::uint64_t _nextId = 0;
  std::uint64_t _hostEpoch = 0;
};

}  // namespace orvane::platform
