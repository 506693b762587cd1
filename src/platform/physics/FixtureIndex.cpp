/*
 * Builds and maintains the x-ordered lists behind the visits in the header. Static solids go into
 * a grid of cells and static triggers into a list sorted by left edge, both holding copies of
 * their boxes, while kinematic pieces refer to live fixtures. Removing a static fixture only
 * blanks its entry, so slot numbers held elsewhere stay good until the next rebuild. Invalidation
 * just clears flags, so RebuildIfNeeded has to run before the lists are used again.
 */
#include "platform/physics/FixtureIndex.h"

#include <algorithm>
#include <cmath>

namespace orvane::platform {

namespace {

constexpr int kMaxCells = 4096;
constexpr float kMinCellWidth = 1.0f;  // metres
constexpr float kNearMargin = 2.0f;    // metres a kinematic solid may move before its triggers are looked for again

}  // namespace

void FixtureIndex::Rebuild(b2World& world) {
  _staticValid = _kinematicValid = true;
  _removals = 0;
  _solidScratch.clear();
  _sensorScratch.clear();
  // Movers keep slots into the trigger list, so they must go whenever that list is made anew.
  _kinematicSolids.clear();
  _kinematicSensors.clear();
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
    const bool kinematic = body->GetType() == b2_kinematicBody;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      if (kinematic) {
        AddKinematic(fixture);
        continue;
      }
      const bool sensor = fixture->IsSensor();
      // A chain has one child per edge, each with its own box, so a long track is found piece by
      // piece.
      for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
        (sensor ? _sensorScratch : _solidScratch).push_back({fixture, child, fixture->GetAABB(child), 0});
      }
    }
  }
  _solids.Build(_solidScratch);
  _sensors.clear();
  _sensorWidth = 0;
  for (const Entry& e : _sensorScratch) {
    const float width = e.box.upperBound.x - e.box.lowerBound.x;
    // An infinite or NaN width would spoil the widest-box value that every trigger search steps
    // back by, so such a trigger is left out.
    if (!std::isfinite(width)) continue;
    _sensorWidth = std::max(_sensorWidth, width);
    _sensors.push_back(e);
  }
  std::sort(_sensors.begin(), _sensors.end(),
            [](const Entry& a, const Entry& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
}

// The same lists in the same order as a whole rebuild makes them.
void FixtureIndex::RebuildKinematic(b2World& world) {
  _kinematicValid = true;
  _kinematicSolids.clear();
  _kinematicSensors.clear();
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (!body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) AddKinematic(fixture);
  }
}

void FixtureIndex::AddKinematic(b2Fixture* fixture) {
  const bool sensor = fixture->IsSensor();
  for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
    if (sensor) {
      _kinematicSensors.push_back({fixture, child});
    } else {
      // The box is kept by pointer so it follows the moving body. The stretch from 1 to 0 is
      // empty, which makes the first visit look for nearby triggers.
      _kinematicSolids.push_back({fixture, child, &fixture->GetAABB(child), 1, 0, {}});
    }
  }
}

// Must be called while the fixture and its body still exist, as both are read here.
void FixtureIndex::Remove(const b2Fixture* fixture) {
  // Only the list of its kind can hold it (a change of kind or body type rebuilds the index).
  const bool sensor = fixture->IsSensor();
  if (fixture->GetBody()->GetType() == b2_kinematicBody) {
    if (!_kinematicValid) return;
    if (sensor) {
      std::erase_if(_kinematicSensors, [fixture](const Live& live) { return live.fixture == fixture; });
    } else {
      // Erasing shifts later movers down, so an index into this list does not survive the call.
      std::erase_if(_kinematicSolids, [fixture](const Mover& m) { return m.fixture == fixture; });
    }
    return;
  }
  if (!_staticValid) return;
  // Each removal scans the entries: when a whole level goes, one rebuild later is cheaper.
  if (++_removals > kMaxRemovals) {
    // This drops the kinematic lists as well, and the count starts over at the rebuild.
    Invalidate();
    return;
  }
  if (sensor) {
    for (Entry& e : _sensors) {
      // Blanked rather than erased: the movers' near lists hold slots in this list, and erasing
      // would shift them.
      if (e.fixture == fixture) e.fixture = nullptr;
    }
  } else {
    _solids.Remove(fixture);
  }
}

// Every trigger a full visit of any box inside [x0 - margin, x1 + margin] could reach.
void FixtureIndex::FindNear(Mover& mover, float x0, float x1) {
  mover.nearX0 = x0 - kNearMargin;
  mover.nearX1 = x1 + kNearMargin;
  mover.near.clear();
  const std::size_t first = FirstSensorFor(mover.nearX0);
  for (std::size_t i = first; i < _sensors.size() && _sensors[i].box.lowerBound.x <= mover.nearX1; ++i) {
    if (_sensors[i].box.upperBound.x >= mover.nearX0) mover.near.push_back(static_cast<std::uint32_t>(i));
  }
}

void FixtureIndex::Grid::Remove(const b2Fixture* fixture) {
  for (Entry& e : _entries) {
    if (e.fixture == fixture) e.fixture = nullptr;
  }
}

int FixtureIndex::Grid::Cell(float x) const {
  const float at = (x - _x0) * _inverseWidth;
  // Also sends NaN to the first cell: a query that cannot match visits a few entries for nothing.
  if (!(at > 0)) return 0;
  // Compared as float before the cast, since a far-off x may not fit an int. Positions past either
  // end share the edge cells.
  if (at >= static_cast<float>(_cells - 1)) return _cells - 1;
  return static_cast<int>(at);
}

void FixtureIndex::Grid::Build(std::vector<Entry>& entries) {
  _entries.clear();
  _start.clear();
  _items.clear();
  _cells = 0;
  float lo = 0, hi = 0;
  for (const Entry& e : entries) {
    if (!std::isfinite(e.box.lowerBound.x) || !std::isfinite(e.box.upperBound.x)) continue;
    if (_entries.empty()) {
      lo = e.box.lowerBound.x;
      hi = e.box.upperBound.x;
    }
    lo = std::min(lo, e.box.lowerBound.x);
    hi = std::max(hi, e.box.upperBound.x);
    _entries.push_back(e);
  }
  // Zero cells makes Visit return at once.
  if (_entries.empty()) return;
  // Cells widen only when the level is too long for the limit: 100 m gives 101 cells of 1 m, while
  // 8190 m gives 4096 cells of 2 m.
  const float width = std::max(kMinCellWidth, (hi - lo) / static_cast<float>(kMaxCells - 1));
  _x0 = lo;
  _inverseWidth = 1.0f / width;
  _cells = std::min(kMaxCells, static_cast<int>((hi - lo) * _inverseWidth) + 1);
  _start.assign(static_cast<std::size_t>(_cells) + 1, 0);
  for (Entry& e : _entries) {
    e.firstCell = Cell(e.box.lowerBound.x);
    // Counts go one place to the right, so the running sum below turns them into start positions.
    // With one entry in cells 0 and 1 and another in cell 1 only, 0 1 2 becomes 0 1 3: cell 0 owns
    // item 0, cell 1 items 1 and 2.
    for (int c = e.firstCell, last = Cell(e.box.upperBound.x); c <= last; ++c) ++_start[c + 1];
  }
  for (int c = 0; c < _cells; ++c) _start[c + 1] += _start[c];
  _items.resize(_start.back());
  // A separate write position per cell, as _start itself must keep the beginnings for Visit. The
  // loop below has to span the same cells as the counting loop, or items would spill into a
  // neighbour's range.
  std::vector<std::uint32_t> fill(_start.begin(), _start.end() - 1);
  for (std::uint32_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    for (int c = e.firstCell, last = Cell(e.box.upperBound.x); c <= last; ++c) _items[fill[c]++] = i;
  }
}

}  // namespace orvane::platform
