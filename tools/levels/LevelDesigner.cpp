#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "DesignRandom.h"
#include "FlightModel.h"
#include "TrackBuilder.h"

namespace orvane::levels {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Rad = Pi / 180.0f;
// The road under the start point: the weakest car's wheels rest on it exactly, so it starts the
// same whether it waited frozen or settled.
constexpr float StartRoadY = 0.4f;
// Speeds at a ramp's lip: a slow approach, a held one, and a fast one.
constexpr float SlowSpeed = 12.5f;
constexpr float HeldSpeed = 14.5f;
constexpr float FastSpeed = 16.5f;
// The pace the target times assume.
constexpr float PaceSpeed = 13.5f;
// Air time that leaves room for a full flip.
constexpr float FlipAirtime = 1.4f;

enum class Kind { Road, Hills, Slope, Tabletop, Kicker, DropOff, Booster, SpikeStrip, Lift, Seesaw, Crates, Gate };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Road:
      return "road";
    case Kind::Hills:
      return "hills";
    case Kind::Slope:
      return "slope";
    case Kind::Tabletop:
      return "tabletop";
    case Kind::Kicker:
      return "kicker";
    case Kind::DropOff:
      return "drop";
    case Kind::Booster:
      return "booster";
    case Kind::SpikeStrip:
      return "spikes";
    case Kind::Lift:
      return "lift";
    case Kind::Seesaw:
      return "seesaw";
    case Kind::Crates:
      return "crates";
    case Kind::Gate:
      return "gate";
  }
  return "?";
}

LevelShape BoxShape(Vector2 size, Vector2 offset = {0, 0}) {
  LevelShape s;
  s.ShapeType = LevelShape::Type::Box;
  s.Size = size;
  s.Offset = offset;
  return s;
}

float Round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }
Vector2 Round3(Vector2 v) { return Vector2(Round3(v.x), Round3(v.y)); }

// Everything one level's design is building.
struct Course {
  Course(int level, std::uint64_t seed)
      : level(level), d(static_cast<float>(level - 1) / 121.0f), rng(seed), track(Vector2(-15.0f, StartRoadY)) {}

  int level;
  float d;  // difficulty, 0 for level 1 to 1 for the last
  DesignRandom rng;
  TrackBuilder track;
  std::vector<LevelPiece> pieces;
  std::vector<std::string> movers;
  std::vector<std::string> rotaters;
  DesignNotes notes;
  std::map<std::string, int> counts;
  bool keyPlaced = false;

  std::string Name(const std::string& base) { return base + std::to_string(++counts[base]); }

  LevelPiece& Add(LevelPieceKind kind, const std::string& base, Vector2 position) {
    LevelPiece p;
    p.Kind = kind;
    p.Name = Name(base);
    p.Position = Vector3(Round3(position), 0);
    pieces.push_back(p);
    return pieces.back();
  }

  void Coin(Vector2 at) { Add(LevelPieceKind::Gold, "Gold", at); }
  void Key(Vector2 at) {
    Add(LevelPieceKind::Key, "Key", at);
    keyPlaced = true;
  }

  // A row of coins just above the road.
  void CoinRow(float x, int count, float spacing) {
    for (int i = 0; i < count; ++i) {
      const float cx = x + spacing * static_cast<float>(i);
      if (auto y = track.SurfaceY(cx)) Coin(Vector2(cx, *y + 0.9f));
    }
  }

  // Coins along a flight path between two fractions of its run to xEnd.
  void CoinArc(const std::vector<Vector2>& path, float xEnd, int count, float from, float to) {
    if (path.empty()) return;
    const float x0 = path.front().x;
    for (int i = 0; i < count; ++i) {
      const float t =
          count == 1 ? 0.5f * (from + to) : from + (to - from) * static_cast<float>(i) / static_cast<float>(count - 1);
      const float x = x0 + (xEnd - x0) * t;
      Coin(Vector2(x, FlightModel::WheelYAt(path, x) + FlightModel::CentreHeight));
    }
  }

  // Spikes along the floor of a pit or on the road, from x0 to x1 with their feet at y.
  void Spikes(float x0, float x1, float y, float height) {
    LevelPiece& p = Add(LevelPieceKind::Obstacle, "Spikes", Vector2(0, 0));
    LevelShape s;
    s.ShapeType = LevelShape::Type::Chain;
    s.Loop = true;
    const int teeth = std::max(1, static_cast<int>((x1 - x0) / 0.9f));
    const float w = (x1 - x0) / static_cast<float>(teeth);
    s.Points.push_back(Round3(Vector2(x0, y - 0.4f)));
    s.Points.push_back(Round3(Vector2(x1, y - 0.4f)));
    for (int i = teeth; i > 0; --i) {
      const float right = x0 + w * static_cast<float>(i);
      s.Points.push_back(Round3(Vector2(right, y)));
      s.Points.push_back(Round3(Vector2(right - w * 0.5f, y + height)));
    }
    s.Points.push_back(Round3(Vector2(x0, y)));
    p.Shape = s;
  }

  // Spikes hanging from a beam, their tips down at y.
  void HangingSpikes(float x0, float x1, float y, float height) {
    LevelPiece& p = Add(LevelPieceKind::Obstacle, "Ceiling", Vector2(0, 0));
    LevelShape s;
    s.ShapeType = LevelShape::Type::Chain;
    s.Loop = true;
    const int teeth = std::max(1, static_cast<int>((x1 - x0) / 0.9f));
    const float w = (x1 - x0) / static_cast<float>(teeth);
    const float beam = y + height;
    s.Points.push_back(Round3(Vector2(x0, beam)));
    for (int i = 0; i < teeth; ++i) {
      const float left = x0 + w * static_cast<float>(i);
      s.Points.push_back(Round3(Vector2(left + w * 0.5f, y)));
      s.Points.push_back(Round3(Vector2(left + w, beam)));
    }
    s.Points.push_back(Round3(Vector2(x1, beam + 0.6f)));
    s.Points.push_back(Round3(Vector2(x0, beam + 0.6f)));
    p.Shape = s;
  }

  void PitSpikes(const TrackGap& gap) {
    const float floor = std::min(gap.From.y, gap.To.y) - 3.5f;
    Spikes(gap.From.x, gap.To.x, floor, 0.7f);
  }

  void Crates(float x, int count) {
    for (int i = 0; i < count; ++i) {
      const float cx = x + 1.1f * static_cast<float>(i);
      if (auto y = track.SurfaceY(cx)) {
        Add(LevelPieceKind::Box, "Crate", Vector2(cx, *y + 0.45f));
        // A second row on some.
        if (i % 2 == 1 && count > 2) Add(LevelPieceKind::Box, "Crate", Vector2(cx, *y + 1.35f));
      }
    }
  }

  void Feature(Kind kind, bool flipSpot = false) {
    notes.Features.emplace_back(KindName(kind));
    if (flipSpot) ++notes.FlipSpots;
  }
};

// ---- the pieces of road -------------------------------------------------------------------

void Road(Course& c, float length, bool coins) {
  const float x = c.track.Cursor().x;
  c.track.Flat(length);
  if (coins && length > 12) c.CoinRow(x + 4, std::min(5, static_cast<int>((length - 6) / 2.5f)), 2.5f);
  c.Feature(Kind::Road);
}

void Hills(Course& c) {
  const float wavelength = c.rng.Range(14.0f, 22.0f);
  const float height = c.rng.Range(0.6f, 1.0f + 1.6f * c.d);
  const int waves = c.rng.Int(2, 3 + static_cast<int>(c.d * 2));
  const Vector2 start = c.track.Cursor();
  c.track.Hills(wavelength * static_cast<float>(waves), height, wavelength);
  for (int i = 0; i < waves; ++i) {
    const float x = start.x + wavelength * (static_cast<float>(i) + 0.5f);
    c.Coin(Vector2(x, start.y + height + 1.0f));
  }
  c.track.Flat(4);
  c.Feature(Kind::Hills);
}

void Slope(Course& c) {
  const float y = c.track.Cursor().y;
  float rise = c.rng.Range(2.0f, 4.0f + 4.0f * c.d) * (c.rng.Chance(0.5) ? 1.0f : -1.0f);
  // Keep the track within a band around the start height.
  if (y + rise > 10.0f || y + rise < -10.0f) rise = -rise;
  const float length = std::fabs(rise) * c.rng.Range(3.5f, 5.0f) + 8.0f;
  c.track.Ease(length, rise);
  c.track.Flat(6);
  c.Feature(Kind::Slope);
}

// A landing that starts at (x, y) and slopes down to meet flights between the slow and the
// fast path, then levels out.
void Landing(Course& c, const std::vector<Vector2>& fast, float x, float y, float angle) {
  const float slope = std::tan(angle * Rad);
  // Where the fast flight comes down on the slope.
  float hit = x + 4.0f;
  for (float probe = x; probe < x + 80.0f; probe += 0.25f) {
    if (FlightModel::WheelYAt(fast, probe) <= y - slope * (probe - x)) {
      hit = probe;
      break;
    }
  }
  const float length = std::max(6.0f, hit - x + 5.0f);
  c.track.LineTo(Vector2(x + length, y - slope * length));
  c.track.Bend(0.0f, 18.0f);
  c.track.Flat(6.0f);
}

// The descent angle of a flight where it comes down to y.
float DescentAngle(const std::vector<Vector2>& path, float y) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i].y - FlightModel::CentreHeight <= y && path[i].y < path[i - 1].y) {
      const Vector2 d = path[i] - path[i - 1];
      return std::atan2(-d.y, d.x) / Rad;
    }
  }
  return 30.0f;
}

struct Jump {
  Vector2 lip;
  std::vector<Vector2> slow, held, fast;
  float airtime = 0;  // of the held flight, to the landing's start height
};

// A take-off ramp; the flights of the three lip speeds from its lip.
Jump TakeOff(Course& c, float angle, float height, float speedGain = 0.0f) {
  c.track.Ramp(angle, height);
  c.track.Straight(0.6f);
  Jump j;
  j.lip = c.track.Cursor();
  // The car leaves a little flatter than the ramp (its back wheels are still on it).
  const float launch = angle * 0.9f;
  const float floor = j.lip.y - 40.0f;
  j.slow = FlightModel::Path(j.lip, launch, SlowSpeed + speedGain, floor);
  j.held = FlightModel::Path(j.lip, launch, HeldSpeed + speedGain, floor);
  j.fast = FlightModel::Path(j.lip, launch, FastSpeed + speedGain, floor);
  return j;
}

// A gap of the given width after a jump's lip with a landing the slow flight still reaches.
void GapAndLanding(Course& c, Jump& j, float width, float drop) {
  const float landX = j.lip.x + width;
  const float slowY = FlightModel::WheelYAt(j.slow, landX);
  const float landY = std::min(j.lip.y - drop, slowY - 1.0f);
  c.track.Gap(width, landY - j.lip.y);
  c.PitSpikes(c.track.Gaps().back());
  const float angle = std::clamp(DescentAngle(j.held, landY) * 0.75f, 8.0f, 32.0f);
  Landing(c, j.fast, landX, landY, angle);
  j.airtime = FlightModel::AirtimeTo(j.held, landY - 2.0f);
}

void Tabletop(Course& c, float angle, float height) {
  Jump j = TakeOff(c, angle, height);
  c.track.LineTo(Vector2(j.lip.x + 0.4f, j.lip.y - 0.05f));
  const float table = c.rng.Range(5.0f, 10.0f);
  c.track.Flat(table);
  c.track.Ease(10.0f, -(j.lip.y - 0.05f - (j.lip.y - height)));
  c.track.Flat(4.0f);
  c.CoinArc(j.held, j.lip.x + table, 3, 0.3f, 0.8f);
  c.Feature(Kind::Tabletop);
}

void Tabletop(Course& c) {
  const float angle = c.rng.Range(10.0f, 16.0f);
  Tabletop(c, angle, c.rng.Range(0.6f, 1.2f));
}

void Kicker(Course& c) {
  const float angle = c.rng.Range(14.0f, 22.0f + 8.0f * c.d);
  const float height = c.rng.Range(1.0f, 1.6f + 1.2f * c.d);
  Jump j = TakeOff(c, angle, height);
  const float width = c.rng.Range(5.0f, 8.0f + 12.0f * c.d);
  const float drop = c.rng.Range(0.5f, 1.0f + 4.0f * c.d);
  GapAndLanding(c, j, width, drop);
  const float landX = c.track.Gaps().back().To.x;
  c.CoinArc(j.held, landX, 3 + static_cast<int>(c.d * 2), 0.2f, 0.8f);
  if (!c.keyPlaced && c.level % 4 == 3 && j.airtime > 1.0f) {
    c.Key(Vector2(landX, FlightModel::WheelYAt(j.held, landX) + FlightModel::CentreHeight));
  }
  c.Feature(Kind::Kicker, j.airtime >= FlipAirtime);
}

void DropOff(Course& c) {
  const float height = c.rng.Range(3.0f, 5.0f + 5.0f * c.d);
  Jump j = TakeOff(c, c.rng.Range(4.0f, 8.0f), 0.3f);
  GapAndLanding(c, j, c.rng.Range(2.5f, 4.0f), height);
  c.CoinArc(j.held, c.track.Gaps().back().To.x + 6.0f, 3, 0.3f, 0.9f);
  c.Feature(Kind::DropOff, j.airtime >= FlipAirtime);
}

void Booster(Course& c) {
  const Vector2 at = c.track.Cursor();
  c.track.Flat(14.0f);
  LevelPiece& pad = c.Add(LevelPieceKind::Accelerator, "Booster", Vector2(at.x + 6.0f, at.y + 1.0f));
  pad.Shape = BoxShape(Vector2(2.0f, 2.0f));
  // The kick adds 10 to the speed; the drag takes some back before the lip.
  Jump j = TakeOff(c, c.rng.Range(12.0f, 18.0f), c.rng.Range(1.0f, 1.8f), 7.0f);
  GapAndLanding(c, j, c.rng.Range(14.0f, 20.0f + 12.0f * c.d), c.rng.Range(0.5f, 3.0f));
  const float landX = c.track.Gaps().back().To.x;
  c.CoinArc(j.held, landX, 5, 0.15f, 0.85f);
  c.Feature(Kind::Booster, j.airtime >= FlipAirtime);
}

void SpikeStrip(Course& c) {
  const float angle = c.rng.Range(12.0f, 18.0f);
  const float height = c.rng.Range(0.8f, 1.4f);
  const float roadY = c.track.Cursor().y;
  Jump j = TakeOff(c, angle, height);
  // Back down to the road at once; spikes lie on it where a slow jump still flies.
  c.track.LineTo(Vector2(j.lip.x + 0.6f, roadY));
  float slowLand = j.lip.x + 4.0f;
  for (float x = j.lip.x + 1.0f; x < j.lip.x + 60.0f; x += 0.25f) {
    if (FlightModel::WheelYAt(j.slow, x) <= roadY + 0.8f) {
      slowLand = x;
      break;
    }
  }
  const float length = std::max(3.0f, (slowLand - j.lip.x - 3.0f) * (0.6f + 0.3f * c.d));
  c.track.Flat(length + 30.0f);
  c.Spikes(j.lip.x + 1.5f, j.lip.x + 1.5f + length, roadY, 0.6f);
  c.CoinArc(j.held, slowLand, 3, 0.2f, 0.8f);
  c.Feature(Kind::SpikeStrip);
}

// A platform over a pit that rises and falls; the jump before it lands on it at any height.
void Lift(Course& c) {
  Jump j = TakeOff(c, c.rng.Range(12.0f, 18.0f), c.rng.Range(1.0f, 1.5f));
  const float travel = c.rng.Range(0.6f, 1.0f + 2.5f * c.d);
  const float legTime = c.rng.Range(1.6f - 0.6f * c.d, 2.4f - 0.8f * c.d);
  // The platform's top starts a little below the lip.
  const float top = j.lip.y - 0.6f;
  float slowLand = j.lip.x + 6.0f;
  for (float x = j.lip.x + 2.0f; x < j.lip.x + 80.0f; x += 0.25f) {
    if (FlightModel::WheelYAt(j.slow, x) <= top) {
      slowLand = x;
      break;
    }
  }
  float fastLand = slowLand + 6.0f;
  for (float x = slowLand; x < j.lip.x + 100.0f; x += 0.25f) {
    if (FlightModel::WheelYAt(j.fast, x) <= top - travel) {
      fastLand = x;
      break;
    }
  }
  const float x0 = std::max(j.lip.x + 2.0f, slowLand - 3.0f);
  const float x1 = fastLand + 8.0f;
  const float width = x1 - x0;
  LevelPiece& lift = c.Add(LevelPieceKind::Mover, "Lift", Vector2(0.5f * (x0 + x1), top - 0.3f));
  lift.Shape = BoxShape(Vector2(width, 0.6f));
  lift.TargetPosition = Round3(Vector2(0.5f * (x0 + x1), top - 0.3f - travel));
  lift.Time = Round3(legTime);
  lift.Friction = 0.6f;
  c.movers.push_back(lift.Name);
  // The road goes on below the platform's lowest point.
  const float roadY = top - travel - 1.6f;
  c.track.Gap(x1 + 1.5f - j.lip.x, roadY - j.lip.y);
  const TrackGap gap = c.track.Gaps().back();
  c.Spikes(gap.From.x, gap.To.x, std::min(gap.From.y, gap.To.y) - 4.0f, 0.7f);
  c.track.LineTo(Vector2(gap.To.x + 6.0f, roadY - 1.5f));
  c.track.Bend(0.0f, 14.0f);
  c.track.Flat(6.0f);
  c.CoinArc(j.held, slowLand, 3, 0.3f, 0.9f);
  c.Feature(Kind::Lift);
}

// A plank hinged at the end of the road that swings up and down, so it launches the car at an
// angle that depends on when it gets there; the landing takes every angle of its swing.
void Seesaw(Course& c) {
  const Vector2 hinge = c.track.Cursor();
  const float length = c.rng.Range(7.0f, 10.0f);
  const int limit = c.rng.Int(8, 12 + static_cast<int>(14.0f * c.d));
  const float speed = c.rng.Range(12.0f, 18.0f + 22.0f * c.d);
  LevelPiece& plank = c.Add(LevelPieceKind::Rotater, "Seesaw", hinge);
  plank.Shape = BoxShape(Vector2(length, 0.5f), Vector2(length * 0.5f, -0.25f));
  plank.RotateSpeed = Round3(speed);
  plank.Limit = limit;
  plank.Friction = 0.5f;
  c.rotaters.push_back(plank.Name);
  // Flights off the plank's end at its flattest and steepest.
  const float a = static_cast<float>(limit) * Rad;
  const Vector2 flatLip(hinge.x + length, hinge.y);
  const Vector2 steepLip(hinge.x + length * std::cos(a), hinge.y + length * std::sin(a));
  const auto slow = FlightModel::Path(flatLip, 0.0f, SlowSpeed, hinge.y - 40.0f);
  const auto fast = FlightModel::Path(steepLip, static_cast<float>(limit) * 0.9f, FastSpeed, hinge.y - 40.0f);
  const auto held =
      FlightModel::Path(Vector2(hinge.x + length * std::cos(a * 0.5f), hinge.y + length * std::sin(a * 0.5f)),
                        static_cast<float>(limit) * 0.45f, HeldSpeed, hinge.y - 40.0f);
  const float width = length + 3.0f;
  const float landY = std::min(hinge.y - 1.0f, FlightModel::WheelYAt(slow, hinge.x + width) - 1.0f);
  c.track.Gap(width, landY - hinge.y);
  c.PitSpikes(c.track.Gaps().back());
  const float angle = std::clamp(DescentAngle(held, landY) * 0.75f, 8.0f, 30.0f);
  Landing(c, fast, hinge.x + width, landY, angle);
  c.CoinArc(held, hinge.x + width + 4.0f, 3, 0.5f, 1.0f);
  c.Feature(Kind::Seesaw);
}

// A jump under hanging spikes: at full speed the car flies into them, too slow and it drops
// into the pit; the player lifts the finger on the run-up to arrive in the window between.
// The window narrows as the levels go on.
void Gate(Course& c) {
  c.track.Flat(c.rng.Range(36.0f, 46.0f));
  // A steep ramp, so the top of the flight lies well past the lip and the hanging spikes do not
  // reach down to where the car is still leaving the ramp.
  const float angle = c.rng.Range(24.0f, 30.0f);
  const float height = c.rng.Range(1.6f, 2.2f);
  c.track.Ramp(angle, height);
  c.track.Straight(0.6f);
  const Vector2 lip = c.track.Cursor();
  const float window = std::max(1.3f, 2.4f - 1.1f * c.d);
  const float high = c.rng.Range(12.8f, 13.6f);
  const float low = high - window;
  // Off a steep ramp the car leaves flatter than the ramp: its back wheels are still on it.
  const float launch = angle * 0.75f;
  const auto fast = FlightModel::Path(lip, launch, high, lip.y - 40.0f);
  // The gap is sized for a little slower still: model and car differ a little.
  const auto slow = FlightModel::Path(lip, launch, low - 0.5f, lip.y - 40.0f);
  const auto mid = FlightModel::Path(lip, launch, 0.5f * (low + high), lip.y - 40.0f);
  // The ceiling: tips just above the roof of the fastest car that passes, around its apex.
  std::size_t apex = 0;
  for (std::size_t i = 1; i < fast.size(); ++i) {
    if (fast[i].y > fast[apex].y) apex = i;
  }
  const float tips = fast[apex].y + 0.62f;
  const float from = std::max(fast[apex].x - 3.0f, lip.x + 3.0f);
  c.HangingSpikes(from, std::max(from + 3.0f, fast[apex].x + 3.0f), tips, 0.8f);
  // The far side: the slowest car that passes still reaches it.
  const float drop = c.rng.Range(0.5f, 2.0f);
  float width = 6.0f;
  for (float x = lip.x + 2.0f; x < lip.x + 60.0f; x += 0.25f) {
    if (FlightModel::WheelYAt(slow, x) <= lip.y - drop + 0.4f) {
      width = x - lip.x - 0.8f;
      break;
    }
  }
  const float landY = lip.y - drop;
  c.track.Gap(width, landY - lip.y);
  c.PitSpikes(c.track.Gaps().back());
  // Not too steep: a slow car that lands on the edge must not tumble down it.
  const float slopeAngle = std::clamp(DescentAngle(mid, landY) * 0.7f, 8.0f, 22.0f);
  Landing(c, FlightModel::Path(lip, launch, high + 1.5f, lip.y - 40.0f), lip.x + width, landY, slopeAngle);
  c.CoinArc(mid, lip.x + width, 3, 0.25f, 0.75f);
  c.Feature(Kind::Gate);
}

void CrateRow(Course& c) {
  const float x = c.track.Cursor().x;
  c.track.Flat(16.0f);
  c.Crates(x + 4.0f, c.rng.Int(3, 6));
  c.Feature(Kind::Crates);
}

void Finish(Course& c) {
  const Vector2 at = c.track.Cursor();
  c.track.Flat(12.0f);
  LevelPiece& glass = c.Add(LevelPieceKind::EndGameMultiplier, "Glass", Vector2(at.x + 5.0f, at.y + 1.5f));
  (void)glass;
  LevelPiece& finish = c.Add(LevelPieceKind::Finish, "Finish", Vector2(at.x + 10.0f, at.y + 3.0f));
  c.pieces.back().Name = "Finish";
  finish.Shape = BoxShape(Vector2(1.0f, 6.0f));
  c.notes.Length = at.x + 10.0f;
  // Room to roll out after the line, then a rise that stops the car.
  c.track.Flat(50.0f);
  c.track.Ease(30.0f, 6.0f);
  c.track.Flat(4.0f);
}

// ---- the tutorial levels ------------------------------------------------------------------

// A jump that a finger held all the way through turns into one clean backflip.
void HeldFlipJump(Course& c) {
  Jump j = TakeOff(c, 12.0f, 1.0f);
  c.track.Gap(10.0f, -3.0f);
  c.PitSpikes(c.track.Gaps().back());
  const float y = j.lip.y - 3.0f;
  c.track.LineTo(Vector2(j.lip.x + 22.0f, y - 12.0f * std::tan(18.0f * Rad) * 0.6f));
  c.track.Bend(0.0f, 18.0f);
  c.track.Flat(8.0f);
  c.Feature(Kind::Kicker, true);
}

void TutorialHold(Course& c) {
  c.track.Flat(40.0f);
  // Exactly three coins on level 1, all on the road.
  c.CoinRow(12.0f, 3, 4.0f);
  c.track.Ease(30.0f, 2.0f);
  c.track.Flat(12.0f);
  c.track.Ease(24.0f, -1.5f);
  c.track.Flat(10.0f);
  HeldFlipJump(c);
  c.track.Flat(12.0f);
}

void TutorialJumps(Course& c) {
  c.track.Flat(36.0f);
  c.CoinRow(10.0f, 3, 3.0f);
  // Small hops: too short for the spin to start, so a held finger is fine.
  Tabletop(c, 8.0f, 0.35f);
  c.track.Flat(14.0f);
  // The key lies on the road.
  const float x = c.track.Cursor().x;
  c.track.Flat(20.0f);
  c.Key(Vector2(x + 8.0f, c.track.Cursor().y + 0.9f));
  Tabletop(c, 9.0f, 0.4f);
  c.track.Flat(12.0f);
  HeldFlipJump(c);
  c.track.Flat(10.0f);
}

// ---- the numbered design ------------------------------------------------------------------

struct Choice {
  Kind kind;
  int from;  // first level that uses it
  float weight;
};

const std::vector<Choice>& Choices() {
  static const std::vector<Choice> choices = {
      {Kind::Hills, 3, 1.0f},   {Kind::Slope, 3, 0.7f},   {Kind::Tabletop, 3, 0.8f}, {Kind::Kicker, 3, 1.6f},
      {Kind::DropOff, 4, 0.8f}, {Kind::Crates, 4, 0.5f},  {Kind::Booster, 5, 0.8f},  {Kind::SpikeStrip, 6, 0.9f},
      {Kind::Lift, 12, 0.9f},   {Kind::Seesaw, 16, 0.9f},
  };
  return choices;
}

void Build(Course& c, Kind kind) {
  switch (kind) {
    case Kind::Road:
      Road(c, c.rng.Range(10.0f, 20.0f), true);
      break;
    case Kind::Hills:
      Hills(c);
      break;
    case Kind::Slope:
      Slope(c);
      break;
    case Kind::Tabletop:
      Tabletop(c);
      break;
    case Kind::Kicker:
      Kicker(c);
      break;
    case Kind::DropOff:
      DropOff(c);
      break;
    case Kind::Booster:
      Booster(c);
      break;
    case Kind::SpikeStrip:
      SpikeStrip(c);
      break;
    case Kind::Lift:
      Lift(c);
      break;
    case Kind::Seesaw:
      Seesaw(c);
      break;
    case Kind::Crates:
      CrateRow(c);
      break;
    case Kind::Gate:
      Gate(c);
      break;
  }
}

// The demanding pieces come more often as the levels go on.
float Weight(const Course& c, const Choice& choice) {
  const bool demanding = choice.kind == Kind::Gate || choice.kind == Kind::Lift || choice.kind == Kind::Seesaw;
  return choice.weight * (demanding ? 0.5f + 1.5f * c.d : 1.0f);
}

Kind Pick(Course& c, const std::vector<Kind>& recent) {
  std::vector<const Choice*> open;
  float total = 0;
  for (const Choice& ch : Choices()) {
    if (c.level < ch.from) continue;
    // No piece twice in a row.
    if (!recent.empty() && recent.back() == ch.kind) continue;
    open.push_back(&ch);
    total += Weight(c, ch);
  }
  float r = c.rng.Range(0.0f, total);
  for (const Choice* ch : open) {
    if (r < Weight(c, *ch)) return ch->kind;
    r -= Weight(c, *ch);
  }
  return open.back()->kind;
}

// Jumps and drops only go down; climb back when the road has gone low.
void KeepHeight(Course& c) {
  const float y = c.track.Cursor().y;
  if (y > -6.0f) return;
  const float rise = std::min(12.0f, -y * c.rng.Range(0.6f, 0.9f));
  c.track.Ease(rise * c.rng.Range(3.5f, 5.0f) + 8.0f, rise);
  c.track.Flat(6.0f);
}

// A jump over a spiked pit down onto a long landing: always room for a flip.
void FlipDrop(Course& c) {
  Jump j = TakeOff(c, c.rng.Range(18.0f, 24.0f), c.rng.Range(1.4f, 2.0f));
  GapAndLanding(c, j, c.rng.Range(6.0f, 9.0f + 6.0f * c.d), c.rng.Range(2.0f, 3.5f));
  c.CoinArc(j.held, c.track.Gaps().back().To.x, 4, 0.2f, 0.8f);
  c.Feature(Kind::Kicker, j.airtime >= FlipAirtime);
}

// The run-up and the first jump, which leaves room for a flip. From level 5 it is drawn a few
// ways, so the tracks do not all open alike.
void Opening(Course& c, std::vector<Kind>& built) {
  c.track.Flat(35.0f);
  c.CoinRow(12.0f, 3, 3.0f);
  if (c.level >= 5) {
    const float r = c.rng.Range(0.0f, 1.0f);
    if (r < 0.25f) {
      Booster(c);
      built.push_back(Kind::Booster);
    } else if (r < 0.45f) {
      Hills(c);
      c.track.Flat(6.0f);
      FlipDrop(c);
      built.push_back(Kind::Kicker);
    } else if (r < 0.65f) {
      Kicker(c);
      built.push_back(Kind::Kicker);
    }
    c.track.Flat(8.0f);
  }
  // A draw too short for a flip, or the first levels: the drop.
  if (c.notes.FlipSpots == 0) {
    FlipDrop(c);
    built.push_back(Kind::Kicker);
    c.track.Flat(8.0f);
  }
}

void Procedural(Course& c, float targetLength) {
  std::vector<Kind> built;
  Opening(c, built);
  // New pieces get their first showing on the level that introduces them.
  for (const Choice& ch : Choices()) {
    if (ch.from == c.level && std::find(built.begin(), built.end(), ch.kind) == built.end()) {
      Build(c, ch.kind);
      built.push_back(ch.kind);
      c.track.Flat(8.0f);
    }
  }
  // Speed gates spread evenly over the later tracks, more of them as the levels go on; each
  // costs time on the run-up, so the track is shorter for them.
  const int wantGates = c.level >= 20 ? 1 + static_cast<int>(2.5f * c.d) : 0;
  const float gateSeconds = 2.0f;
  const float length = targetLength - gateSeconds * PaceSpeed * static_cast<float>(wantGates);
  int gates = 0;
  while (c.track.Cursor().x < length) {
    const float due = length * (static_cast<float>(gates) + 0.7f) / static_cast<float>(std::max(1, wantGates));
    Kind kind = Kind::Gate;
    if (gates >= wantGates || c.track.Cursor().x < due) {
      do {
        kind = Pick(c, built);
      } while (kind == Kind::Gate);
    }
    if (kind == Kind::Gate) ++gates;
    Build(c, kind);
    built.push_back(kind);
    if (c.rng.Chance(0.35 - 0.15 * c.d)) {
      Road(c, c.rng.Range(10.0f, 18.0f), true);
    } else {
      c.track.Flat(c.rng.Range(6.0f, 10.0f));
    }
    KeepHeight(c);
  }
  // From level 10 on every track mixes at least three kinds of active piece.
  if (c.level >= 10) {
    auto kinds = [&c] {
      std::set<LevelPieceKind> found;
      for (const LevelPiece& p : c.pieces) {
        if (p.Kind == LevelPieceKind::Obstacle || p.Kind == LevelPieceKind::Accelerator ||
            p.Kind == LevelPieceKind::Mover || p.Kind == LevelPieceKind::Rotater || p.Kind == LevelPieceKind::Box ||
            p.Kind == LevelPieceKind::Key) {
          found.insert(p.Kind);
        }
      }
      return found;
    };
    const std::pair<Kind, LevelPieceKind> extras[] = {{Kind::Crates, LevelPieceKind::Box},
                                                      {Kind::Booster, LevelPieceKind::Accelerator},
                                                      {Kind::Lift, LevelPieceKind::Mover}};
    for (const auto& [feature, piece] : extras) {
      if (kinds().size() >= 3) break;
      if (kinds().count(piece)) continue;
      Build(c, feature);
      c.track.Flat(8.0f);
    }
  }
  if (!c.keyPlaced && c.level % 4 == 3) {
    const float x = c.track.Cursor().x;
    c.track.Flat(12.0f);
    c.Key(Vector2(x + 6.0f, c.track.Cursor().y + 0.9f));
  }
}

}  // namespace

float LevelDesigner::TargetSeconds(int level) {
  const float t = static_cast<float>(std::clamp(level, 1, LevelCount) - 1) / static_cast<float>(LevelCount - 1);
  return 15.0f + 45.0f * t;
}

int LevelDesigner::ShippedVariant(int level) {
  // Levels whose first draw no input could finish with the weakest car (the search bot found
  // none), drawn again.
  static const std::map<int, int> variants = {{97, 2}, {100, 1}, {101, 1}, {109, 1}, {120, 1}, {121, 1}};
  const auto it = variants.find(level);
  return it == variants.end() ? 0 : it->second;
}

LevelDesign LevelDesigner::Design(int level, int variant) const {
  if (variant < 0) variant = ShippedVariant(level);
  std::uint64_t seed = DesignRandom::LevelSeed(_seed, level);
  if (variant > 0) seed = DesignRandom::LevelSeed(seed, 1000 + variant);
  Course c(level, seed);
  c.notes.TargetSeconds = TargetSeconds(level);
  // About two seconds go to getting up to speed, about two to the finish straight.
  const float targetLength = (c.notes.TargetSeconds - 3.0f) * PaceSpeed;
  if (level == 1) {
    TutorialHold(c);
  } else if (level == 2) {
    TutorialJumps(c);
  } else {
    Procedural(c, targetLength);
  }
  Finish(c);

  LevelDesign design;
  LevelDocument& doc = design.Document;
  doc.Id = level;
  doc.Version = 1;
  doc.FinishLineName = "Finish";
  const float base = c.track.MinY() - 9.0f;
  doc.Pieces = c.track.GroundPieces("Road", base);
  for (LevelPiece& p : doc.Pieces) {
    for (Vector2& point : p.Shape->Points) point = Round3(point);
  }
  for (LevelPiece& p : c.pieces) doc.Pieces.push_back(p);
  if (!c.movers.empty()) doc.MoverList = c.movers;
  if (!c.rotaters.empty()) doc.RotaterList = c.rotaters;
  design.Notes = c.notes;
  return design;
}

}  // namespace orvane::levels
