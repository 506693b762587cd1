#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvane::platform {

// The world's non-dynamic fixtures sorted for the queries the layer makes every step (debris
// ground probes, trigger overlaps of kinematic bodies): static solids bucketed along x, static
// triggers (few and small) in x order, kinematic pieces in short lists read live. The engine's own tree holds every proxy, the long track chains
// among them, and costs a full descent per query. Rebuilt on first use after any fixture, body
// type, enabled state or static pose changed (Invalidate); only the kinematic lists when a
// change touched no static body (InvalidateKinematic: the car frozen and let go).
class FixtureIndex {
 public:
  struct Entry {
    b2Fixture* fixture;
    int child;
    b2AABB box;     // the child's box when indexed (static pieces do not move)
    int firstCell;  // for visiting an entry once when a query spans cells
  };
  struct Live {
    b2Fixture* fixture;
    int child;
  };
  // A kinematic solid with the static triggers near where it was last looked for: while its box
  // stays inside that stretch, only those can meet it.
  struct Mover {
    b2Fixture* fixture;
    int child;
    const b2AABB* box;  // the child's box, kept up to date by the engine
    float nearX0 = 1;   // empty until first looked for
    float nearX1 = 0;
    std::vector<std::uint32_t> near;  // slots in the trigger list, in its order
  };

  void Invalidate() { _staticValid = _kinematicValid = false; }
  void InvalidateKinematic() { _kinematicValid = false; }
  // The fixture is about to go (a coin picked up, a box broken): cheaper than a rebuild.
  void Remove(const b2Fixture* fixture);
  // Indexes the fixtures of the world's enabled non-dynamic bodies.
  void RebuildIfNeeded(b2World& world) {
    if (!_staticValid) {
      Rebuild(world);
    } else if (!_kinematicValid) {
      RebuildKinematic(world);
    }
  }
  bool valid() const { return _staticValid && _kinematicValid; }

  // Static solids whose box may meet the x range [x0, x1] (each once).
  template <class F>
  void VisitStaticSolids(float x0, float x1, F&& visit) const {
    _solids.Visit(x0, x1, visit);
  }
  template <class F>
  void VisitStaticSensors(float x0, float x1, F&& visit) const {
    const std::size_t first = FirstSensorFor(x0);
    for (std::size_t i = first; i < _sensors.size() && _sensors[i].box.lowerBound.x <= x1; ++i) {
      const Entry& e = _sensors[i];
      if (e.fixture && e.box.upperBound.x >= x0) visit(e);
    }
  }
  // The same visits for the kinematic solid `mover` (a slot of kinematicSolids) over [x0, x1],
  // from the triggers kept near it; they are looked for again once it leaves their stretch.
  template <class F>
  void VisitStaticSensorsNear(std::size_t mover, float x0, float x1, F&& visit) {
    Mover& m = _kinematicSolids[mover];
    if (!(x0 >= m.nearX0 && x1 <= m.nearX1)) FindNear(m, x0, x1);
    // What the full visit would start from: the triggers left of it are never visited.
    const float from = x0 - _sensorWidth;
    for (std::uint32_t i : m.near) {
      const Entry& e = _sensors[i];
      if (e.fixture && e.box.lowerBound.x >= from && e.box.lowerBound.x <= x1 && e.box.upperBound.x >= x0) visit(e);
    }
  }
  std::vector<Mover>& kinematicSolids() { return _kinematicSolids; }
  const std::vector<Live>& kinematicSensors() const { return _kinematicSensors; }

 private:
  // Entries bucketed in equal x cells; an entry is listed in every cell its box spans.
  class Grid {
   public:
    void Build(std::vector<Entry>& entries);
    void Remove(const b2Fixture* fixture);
    template <class F>
    void Visit(float x0, float x1, F&& visit) const {
      if (_cells == 0) return;
      const int first = Cell(x0);
      const int last = Cell(x1);
      for (int cell = first; cell <= last; ++cell) {
        for (std::uint32_t k = _start[cell]; k < _start[cell + 1]; ++k) {
          const Entry& entry = _entries[_items[k]];
          if (!entry.fixture) continue;  // removed
          // Seen in the query's first cell it shares with the entry, and only there.
          if (cell == (entry.firstCell > first ? entry.firstCell : first)) visit(entry);
        }
      }
    }

   private:
    int Cell(float x) const;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _start;
    std::vector<std::uint32_t> _items;
    float _x0 = 0;
    float _inverseWidth = 1;
    int _cells = 0;
  };

  // The first trigger a visit of boxes reaching x0 looks at.
  std::size_t FirstSensorFor(float x0) const {
    auto at = std::lower_bound(_sensors.begin(), _sensors.end(), x0 - _sensorWidth,
                               [](const Entry& e, float x) { return e.box.lowerBound.x < x; });
    return static_cast<std::size_t>(at - _sensors.begin());
  }
  void FindNear(Mover& mover, float x0, float x1);
  void Rebuild(b2World& world);
  void RebuildKinematic(b2World& world);
  void AddKinematic(b2Fixture* fixture);

  static constexpr int kMaxRemovals = 64;
  bool _staticValid = false;
  bool _kinematicValid = false;
  int _removals = 0;  // of static pieces since the last rebuild
  Grid _solids;
  std::vector<Entry> _sensors;  // by the left edge of the box
  float _sensorWidth = 0;       // the widest box among them
  std::vector<Mover> _kinematicSolids;
  std::vector<Live> _kinematicSensors;
  std::vector<Entry> _solidScratch;
  std::vector<Entry> _sensorScratch;
};

}  // namespace orvane::platform
