#include "SetPieces.h"

#include <algorithm>
#include <cmath>

#include "FlightModel.h"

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
// Air time that leaves room for a full flip.
constexpr float FlipAirtime = 1.4f;

LevelShape BoxShape(Vector2 size, Vector2 offset = {0, 0}) {
  LevelShape s;
  s.ShapeType = LevelShape::Type::Box;
  s.Size = size;
  s.Offset = offset;
  return s;
}

float Round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }
Vector2 Round3(Vector2 v) { return Vector2(Round3(v.x), Round3(v.y)); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

const char* SetPieceName(SetPiece piece) {
  switch (piece) {
    case SetPiece::FlipJump:
      return "flip-jump";
    case SetPiece::DitchHop:
      return "ditch-hop";
    case SetPiece::SpikePit:
      return "spike-pit";
    case SetPiece::CrateStack:
      return "crate-stack";
    case SetPiece::KeyArc:
      return "key-arc";
    case SetPiece::BoosterGap:
      return "booster-gap";
    case SetPiece::SeesawPit:
      return "seesaw-pit";
    case SetPiece::Lift:
      return "lift";
    case SetPiece::Windmill:
      return "windmill";
    case SetPiece::SlidingBridge:
      return "sliding-bridge";
    case SetPiece::Roller:
      return "roller";
    case SetPiece::AirSpinDrop:
      return "air-spin-drop";
    case SetPiece::DoubleJump:
      return "double-jump";
    case SetPiece::MoverStaircase:
      return "mover-staircase";
    case SetPiece::BoosterLoop:
      return "booster-loop";
    case SetPiece::SpeedGate:
      return "speed-gate";
    case SetPiece::SpikeStrip:
      return "spike-strip";
    case SetPiece::Hills:
      return "hills";
  }
  return "?";
}

const char* FinishName(FinishStretch finish) {
  switch (finish) {
    case FinishStretch::Rise:
      return "finish-rise";
    case FinishStretch::Hop:
      return "finish-hop";
    case FinishStretch::Climb:
      return "finish-climb";
    case FinishStretch::Drop:
      return "finish-drop";
    case FinishStretch::CrateWall:
      return "finish-crate-wall";
  }
  return "?";
}

bool IsFlipSpot(SetPiece piece) {
  return piece == SetPiece::FlipJump || piece == SetPiece::AirSpinDrop || piece == SetPiece::BoosterLoop ||
         piece == SetPiece::BoosterGap;
}

// A floor that every draw of the piece has, measured on its own after a warm-up jump, and a
// part that grows steeply with hardness, fitted to whole levels: there the arrival time at a
// timed piece drifts with every press before it, so the same window costs far more.
float PieceRisk(SetPiece piece, float hardness) {
  float floor = 0.002f;
  float steep = 0.0f;
  switch (piece) {
    case SetPiece::SlidingBridge:
      floor = 0.005f;
      steep = 0.42f;
      break;
    case SetPiece::Lift:
      floor = 0.01f;
      steep = 0.27f;
      break;
    case SetPiece::SeesawPit:
      floor = 0.02f;
      steep = 0.10f;
      break;
    case SetPiece::SpeedGate:
      floor = 0.005f;
      steep = 0.06f;
      break;
    case SetPiece::Windmill:
      floor = 0.01f;
      steep = 0.02f;
      break;
    case SetPiece::MoverStaircase:
      floor = 0.005f;
      steep = 0.03f;
      break;
    case SetPiece::Roller:
      floor = 0.06f;
      steep = 0.10f;
      break;
    default:
      break;
  }
  const float h = std::clamp(hardness, 0.0f, 1.0f);
  return std::min(0.9f, floor + steep * std::pow(h, 6.0f));
}

// ---- the course ---------------------------------------------------------------------------

Course::Course(int level, std::uint64_t seed) : level(level), rng(seed), track(Vector2(-15.0f, StartRoadY)) {}

std::string Course::Name(const std::string& base) { return base + std::to_string(++counts[base]); }

LevelPiece& Course::Add(LevelPieceKind kind, const std::string& base, Vector2 position) {
  LevelPiece p;
  p.Kind = kind;
  p.Name = Name(base);
  p.Position = Vector3(Round3(position), 0);
  pieces.push_back(p);
  return pieces.back();
}

void Course::Coin(Vector2 at) { Add(LevelPieceKind::Gold, "Gold", at); }

void Course::Key(Vector2 at) {
  Add(LevelPieceKind::Key, "Key", at);
  keyPlaced = true;
  keyWanted = false;
}

// A row of coins just above the road.
void Course::CoinRow(float x, int count, float spacing) {
  for (int i = 0; i < count; ++i) {
    const float cx = x + spacing * static_cast<float>(i);
    if (auto y = track.SurfaceY(cx)) Coin(Vector2(cx, *y + 0.9f));
  }
}

// Coins along a flight path between two fractions of its run to xEnd.
void Course::CoinArc(const std::vector<Vector2>& path, float xEnd, int count, float from, float to) {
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
void Course::Spikes(float x0, float x1, float y, float height) {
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
void Course::HangingSpikes(float x0, float x1, float y, float height) {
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

void Course::PitSpikes(const TrackGap& gap) {
  const float floor = std::min(gap.From.y, gap.To.y) - 3.5f;
  Spikes(gap.From.x, gap.To.x, floor, 0.7f);
}

// A pyramid of crates on the road from x: rows high, one fewer crate each row up.
void Course::Crates(float x, int rows) {
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < rows - row; ++i) {
      const float cx = x + 1.0f * static_cast<float>(i) + 0.5f * static_cast<float>(row);
      if (auto y = track.SurfaceY(cx)) {
        Add(LevelPieceKind::Box, "Crate", Vector2(cx, *y + 0.45f + 0.92f * static_cast<float>(row)));
      }
    }
  }
}

namespace {

void Feature(Course& c, const std::string& name, bool flipSpot = false) {
  c.notes.Features.push_back(name);
  if (flipSpot) ++c.notes.FlipSpots;
}

// A landing that starts at (x, y) and slopes down to meet flights between the slow and the
// fast path, then levels out.
void Landing(Course& c, const std::vector<Vector2>& fast, float x, float y, float angle) {
  const float slope = std::tan(angle * Rad);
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

// Where a flight's wheels first come down to y, searching from x onwards.
float LandingX(const std::vector<Vector2>& path, float x, float y) {
  for (float probe = x; probe < x + 120.0f; probe += 0.25f) {
    if (FlightModel::WheelYAt(path, probe) <= y) return probe;
  }
  return x + 6.0f;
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

// The key of the level, when one is due, at the top of a jump's arc.
void KeyOnArc(Course& c, const Jump& j) {
  if (!c.keyWanted) return;
  std::size_t apex = 0;
  for (std::size_t i = 1; i < j.held.size(); ++i) {
    if (j.held[i].y > j.held[apex].y) apex = i;
  }
  c.Key(j.held[apex] + Vector2(0.0f, 0.1f));
}

// ---- the set pieces -----------------------------------------------------------------------

void Kicker(Course& c, float h, const char* name) {
  const float angle = c.rng.Range(16.0f, 20.0f + 8.0f * h);
  const float height = c.rng.Range(1.2f, 1.6f + 1.0f * h);
  Jump j = TakeOff(c, angle, height);
  const float width = c.rng.Range(6.0f, 9.0f + 8.0f * h);
  const float drop = c.rng.Range(1.5f, 2.5f + 2.5f * h);
  GapAndLanding(c, j, width, drop);
  const float landX = c.track.Gaps().back().To.x;
  c.CoinArc(j.held, landX, 4, 0.2f, 0.8f);
  KeyOnArc(c, j);
  Feature(c, name, j.airtime >= FlipAirtime);
}

void FlipJump(Course& c, float h) { Kicker(c, h, SetPieceName(SetPiece::FlipJump)); }

// A hop over a ditch: the far side is the ditch's own climb, so a short jump only costs time.
void DitchHop(Course& c, float h) {
  Jump j = TakeOff(c, c.rng.Range(10.0f, 14.0f), c.rng.Range(0.5f, 0.8f));
  const float depth = c.rng.Range(2.5f, 3.5f);
  const float width = c.rng.Range(7.0f, 9.0f + 4.0f * h);
  const Vector2 lip = j.lip;
  const float landY = lip.y - 0.4f;
  // Down into the ditch, along its floor and up its far wall to the landing.
  c.track.LineTo(Vector2(lip.x + 1.0f, lip.y - depth));
  c.track.Flat(std::max(1.0f, width - 7.0f));
  c.track.Ease(6.0f, landY - (lip.y - depth));
  c.track.Flat(10.0f);
  c.CoinArc(j.held, lip.x + width, 3, 0.25f, 0.85f);
  Feature(c, SetPieceName(SetPiece::DitchHop));
}

// A tabletop's lip, then a spiked pit and a landing at the table's height.
void SpikePit(Course& c, float h) {
  Jump j = TakeOff(c, c.rng.Range(12.0f, 16.0f), c.rng.Range(0.7f, 1.1f));
  GapAndLanding(c, j, c.rng.Range(5.0f, 7.0f + 6.0f * h), c.rng.Range(0.3f, 0.8f));
  c.CoinArc(j.held, c.track.Gaps().back().To.x, 3, 0.3f, 0.8f);
  KeyOnArc(c, j);
  Feature(c, SetPieceName(SetPiece::SpikePit), j.airtime >= FlipAirtime);
}

void CrateStack(Course& c, float h) {
  const float x = c.track.Cursor().x;
  c.track.Flat(18.0f);
  const int rows = 2 + static_cast<int>(h * 2.5f);
  c.Crates(x + 5.0f, rows);
  c.CoinRow(x + 12.0f, 3, 1.8f);
  Feature(c, SetPieceName(SetPiece::CrateStack));
}

void KeyArc(Course& c, float h) {
  c.keyWanted = true;
  Kicker(c, h * 0.5f, SetPieceName(SetPiece::KeyArc));
}

void BoosterGap(Course& c, float h) {
  const Vector2 at = c.track.Cursor();
  c.track.Flat(14.0f);
  LevelPiece& pad = c.Add(LevelPieceKind::Accelerator, "Booster", Vector2(at.x + 6.0f, at.y + 1.0f));
  pad.Shape = BoxShape(Vector2(2.0f, 2.0f));
  // The kick adds 10 to the speed; the drag takes some back before the lip.
  Jump j = TakeOff(c, c.rng.Range(12.0f, 18.0f), c.rng.Range(1.0f, 1.8f), 7.0f);
  GapAndLanding(c, j, c.rng.Range(14.0f, 18.0f + 10.0f * h), c.rng.Range(0.5f, 3.0f));
  c.CoinArc(j.held, c.track.Gaps().back().To.x, 5, 0.15f, 0.85f);
  KeyOnArc(c, j);
  Feature(c, SetPieceName(SetPiece::BoosterGap), j.airtime >= FlipAirtime);
}

// An accelerator launch up a steep ramp, with a ring of coins where the flight tops out: a flip
// there takes them all.
void BoosterLoop(Course& c, float h) {
  const Vector2 at = c.track.Cursor();
  c.track.Flat(16.0f);
  LevelPiece& pad = c.Add(LevelPieceKind::Accelerator, "Booster", Vector2(at.x + 6.0f, at.y + 1.0f));
  pad.Shape = BoxShape(Vector2(2.0f, 2.0f));
  Jump j = TakeOff(c, c.rng.Range(22.0f, 26.0f), c.rng.Range(1.6f, 2.0f), 7.0f);
  std::size_t apex = 0;
  for (std::size_t i = 1; i < j.held.size(); ++i) {
    if (j.held[i].y > j.held[apex].y) apex = i;
  }
  const Vector2 top = j.held[apex];
  const float width = std::max(16.0f, (top.x - j.lip.x) * c.rng.Range(1.3f, 1.6f));
  GapAndLanding(c, j, width, c.rng.Range(1.5f, 3.0f + 3.0f * h));
  const float radius = 1.3f;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * Pi / 4.0f;
    c.Coin(top + Vector2(std::cos(a), std::sin(a)) * radius);
  }
  c.CoinArc(j.held, top.x, 3, 0.2f, 0.7f);
  KeyOnArc(c, j);
  Feature(c, SetPieceName(SetPiece::BoosterLoop), j.airtime >= FlipAirtime);
}

// A platform over a pit that rises and falls; the jump before it lands on it at any height.
void Lift(Course& c, float h) {
  Jump j = TakeOff(c, c.rng.Range(12.0f, 18.0f), c.rng.Range(1.0f, 1.5f));
  const float travel = Mix(0.6f, 3.2f, h) * c.rng.Range(0.8f, 1.0f);
  const float legTime = c.rng.Range(Mix(1.8f, 1.0f, h), Mix(2.4f, 1.5f, h));
  // The platform's top starts a little below the lip.
  const float top = j.lip.y - 0.6f;
  const float slowLand = LandingX(j.slow, j.lip.x + 2.0f, top);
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
  Feature(c, SetPieceName(SetPiece::Lift));
}

// A plank hinged at the end of the road that swings up and down, so it launches the car at an
// angle that depends on when it gets there; the landing takes every angle of its swing.
void SeesawPit(Course& c, float h) {
  c.track.Flat(6.0f);
  const Vector2 hinge = c.track.Cursor();
  const float length = c.rng.Range(7.0f, 10.0f);
  const int limit = c.rng.Int(static_cast<int>(Mix(8.0f, 14.0f, h)), static_cast<int>(Mix(12.0f, 26.0f, h)));
  const float speed = c.rng.Range(Mix(12.0f, 26.0f, h), Mix(18.0f, 46.0f, h));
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
  Feature(c, SetPieceName(SetPiece::SeesawPit));
}

// A spiked blade turning for ever on a post over the road: drive under it between its sweeps.
void Windmill(Course& c, float h) {
  const Vector2 at = c.track.Cursor();
  c.track.Flat(34.0f);
  const float pivotHeight = Mix(4.4f, 3.6f, h);
  const float arm = 2.9f;
  const Vector2 pivot(at.x + 20.0f, at.y + pivotHeight);
  LevelPiece& post = c.Add(LevelPieceKind::Decoration, "Post", Vector2(pivot.x, at.y + 0.5f * pivotHeight));
  post.Position.z = 1.5f;
  post.Shape = BoxShape(Vector2(0.4f, pivotHeight));
  post.Color = Color::Rgb(80, 84, 96);
  LevelPiece& blade = c.Add(LevelPieceKind::Rotater, "Blade", pivot);
  blade.Shape = BoxShape(Vector2(2.0f * arm, 0.35f));
  blade.Tag = "Obstacle";
  blade.Color = Color::Rgb(216, 58, 46);
  const float speed = c.rng.Range(Mix(40.0f, 75.0f, h), Mix(55.0f, 105.0f, h));
  blade.RotateSpeed = Round3(c.rng.Chance(0.5) ? speed : -speed);
  blade.Limit = 0;
  c.rotaters.push_back(blade.Name);
  c.CoinRow(at.x + 8.0f, 3, 2.0f);
  Feature(c, SetPieceName(SetPiece::Windmill));
}

// A platform sliding to and fro across a spiked pit, a little lower than the road on each
// side: a hole opens before or after it as it goes, and at its widest the car barely clears it.
void SlidingBridge(Course& c, float h) {
  c.track.Flat(6.0f);
  const Vector2 lip = c.track.Cursor();
  const float width = c.rng.Range(7.0f, 9.0f);
  const float travel = c.rng.Range(3.5f, 4.5f);
  const float widest = Mix(3.5f, 7.4f, h);
  const float narrow = std::max(0.5f, widest - travel);
  const float pit = width + narrow + widest;
  const float top = lip.y - 0.7f;
  const float legTime = c.rng.Range(Mix(2.4f, 1.4f, h), Mix(3.0f, 1.8f, h));
  LevelPiece& bridge = c.Add(LevelPieceKind::Mover, "Bridge", Vector2(lip.x + narrow + 0.5f * width, top - 0.3f));
  bridge.Shape = BoxShape(Vector2(width, 0.6f));
  bridge.TargetPosition = Round3(Vector2(lip.x + widest + 0.5f * width, top - 0.3f));
  bridge.Time = Round3(legTime);
  bridge.Friction = 0.6f;
  c.movers.push_back(bridge.Name);
  c.track.Gap(pit, -1.4f);
  c.PitSpikes(c.track.Gaps().back());
  c.track.Flat(14.0f);
  for (int i = 0; i < 3; ++i)
    c.Coin(Vector2(lip.x + narrow + width * (0.25f + 0.25f * static_cast<float>(i)), top + 0.9f));
  Feature(c, SetPieceName(SetPiece::SlidingBridge));
}

// Free-turning wheels set into the road, their tops a little proud of it: they spin under the
// car as it rolls over them. They carry no torque of their own, so they wait still until the
// car comes, however long the menu showed.
void Roller(Course& c, float h) {
  const int wheels = h > 0.7f ? 3 : 2;
  c.track.Flat(8.0f);
  const float radius = 1.5f;
  const float proud = Mix(0.15f, 0.24f, h);
  // The road stops clear of each wheel: a held body pressed into the ground would fight it.
  const float half = radius + 0.05f;
  for (int i = 0; i < wheels; ++i) {
    const Vector2 at = c.track.Cursor();
    LevelPiece& wheel = c.Add(LevelPieceKind::CarRotater, "Roller", Vector2(at.x + half, at.y + proud - radius));
    LevelShape disc;
    disc.ShapeType = LevelShape::Type::Circle;
    disc.Radius = radius;
    wheel.Shape = disc;
    wheel.Torque = 0.0f;
    wheel.Friction = 0.6f;
    c.Coin(Vector2(at.x + half, at.y + proud + 0.9f));
    c.track.Gap(2.0f * half, 0.0f);
    c.track.Flat(i + 1 < wheels ? 3.0f : 10.0f);
  }
  Feature(c, SetPieceName(SetPiece::Roller));
}

// A jump from a high lip down a long way: time for two flips, coins along the fall.
void AirSpinDrop(Course& c, float h) {
  const float climb = c.rng.Range(3.0f, 5.0f);
  c.track.Ease(climb * 5.0f + 6.0f, climb);
  c.track.Flat(10.0f);
  Jump j = TakeOff(c, c.rng.Range(14.0f, 20.0f), c.rng.Range(1.0f, 1.4f));
  GapAndLanding(c, j, c.rng.Range(8.0f, 11.0f + 4.0f * h), c.rng.Range(8.0f, 10.0f + 2.0f * h));
  c.CoinArc(j.held, c.track.Gaps().back().To.x + 6.0f, 6, 0.15f, 0.95f);
  KeyOnArc(c, j);
  Feature(c, SetPieceName(SetPiece::AirSpinDrop), j.airtime >= FlipAirtime);
}

void DoubleJump(Course& c, float h) {
  for (int k = 0; k < 2; ++k) {
    Jump j = TakeOff(c, c.rng.Range(13.0f, 17.0f + 6.0f * h), c.rng.Range(0.9f, 1.3f));
    GapAndLanding(c, j, c.rng.Range(5.0f, 7.0f + 6.0f * h), c.rng.Range(0.8f, 1.5f + 1.5f * h));
    c.CoinArc(j.held, c.track.Gaps().back().To.x, 3, 0.2f, 0.8f);
    if (k == 1) KeyOnArc(c, j);
    c.track.Flat(2.0f);
  }
  Feature(c, SetPieceName(SetPiece::DoubleJump));
}

// Steps of platforms going down over a spiked pit, each bobbing on its own beat.
void MoverStaircase(Course& c, float h) {
  c.track.Flat(6.0f);
  const Vector2 lip = c.track.Cursor();
  const int steps = 3;
  const float stepWidth = 12.0f;
  const float gap = Mix(1.0f, 2.8f, h);
  const float drop = 1.5f;
  const float bob = Mix(0.2f, 1.0f, h);
  float x = lip.x + gap;
  for (int i = 0; i < steps; ++i) {
    const float top = lip.y - drop * static_cast<float>(i + 1);
    LevelPiece& step = c.Add(LevelPieceKind::Mover, "Step", Vector2(x + 0.5f * stepWidth, top - 0.3f));
    step.Shape = BoxShape(Vector2(stepWidth, 0.6f));
    step.TargetPosition = Round3(Vector2(x + 0.5f * stepWidth, top - 0.3f - bob));
    step.Time = Round3(c.rng.Range(Mix(1.6f, 1.0f, h), Mix(2.2f, 1.4f, h)));
    step.Friction = 0.6f;
    c.movers.push_back(step.Name);
    c.Coin(Vector2(x + 0.5f * stepWidth, top + 0.9f));
    x += stepWidth + gap;
  }
  const float roadY = lip.y - drop * static_cast<float>(steps + 1);
  c.track.Gap(x - lip.x, roadY - lip.y);
  c.PitSpikes(c.track.Gaps().back());
  c.track.Flat(14.0f);
  Feature(c, SetPieceName(SetPiece::MoverStaircase));
}

// A jump under hanging spikes: at full speed the car flies into them, too slow and it drops
// into the pit; the player lifts the finger on the run-up to arrive in the window between.
void SpeedGate(Course& c, float h) {
  c.track.Flat(c.rng.Range(36.0f, 44.0f));
  // A steep ramp, so the top of the flight lies well past the lip and the hanging spikes do not
  // reach down to where the car is still leaving the ramp.
  const float angle = c.rng.Range(24.0f, 30.0f);
  const float height = c.rng.Range(1.6f, 2.2f);
  c.track.Ramp(angle, height);
  c.track.Straight(0.6f);
  const Vector2 lip = c.track.Cursor();
  const float window = Mix(2.5f, 1.1f, h);
  const float high = c.rng.Range(12.8f, 13.6f);
  const float low = high - window;
  const float launch = angle * 0.75f;
  const auto fast = FlightModel::Path(lip, launch, high, lip.y - 40.0f);
  // The gap is sized for a little slower still: model and car differ a little.
  const auto slow = FlightModel::Path(lip, launch, low - 0.5f, lip.y - 40.0f);
  const auto mid = FlightModel::Path(lip, launch, 0.5f * (low + high), lip.y - 40.0f);
  std::size_t apex = 0;
  for (std::size_t i = 1; i < fast.size(); ++i) {
    if (fast[i].y > fast[apex].y) apex = i;
  }
  const float tips = fast[apex].y + 0.62f;
  const float from = std::max(fast[apex].x - 3.0f, lip.x + 3.0f);
  c.HangingSpikes(from, std::max(from + 3.0f, fast[apex].x + 3.0f), tips, 0.8f);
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
  Feature(c, SetPieceName(SetPiece::SpeedGate));
}

void SpikeStrip(Course& c, float h) {
  const float angle = c.rng.Range(12.0f, 18.0f);
  const float height = c.rng.Range(0.8f, 1.4f);
  const float roadY = c.track.Cursor().y;
  Jump j = TakeOff(c, angle, height);
  // Back down to the road at once; spikes lie on it where a slow jump still flies.
  c.track.LineTo(Vector2(j.lip.x + 0.6f, roadY));
  const float slowLand = LandingX(j.slow, j.lip.x + 1.0f, roadY + 0.8f);
  const float length = std::max(3.0f, (slowLand - j.lip.x - 3.0f) * Mix(0.6f, 0.9f, h));
  c.track.Flat(length + 24.0f);
  c.Spikes(j.lip.x + 1.5f, j.lip.x + 1.5f + length, roadY, 0.6f);
  c.CoinArc(j.held, slowLand, 3, 0.2f, 0.8f);
  Feature(c, SetPieceName(SetPiece::SpikeStrip));
}

void Hills(Course& c, float h) {
  const float wavelength = c.rng.Range(14.0f, 22.0f);
  const float height = c.rng.Range(0.6f, 1.0f + 1.2f * h);
  const int waves = c.rng.Int(2, 3);
  const Vector2 start = c.track.Cursor();
  c.track.Hills(wavelength * static_cast<float>(waves), height, wavelength);
  for (int i = 0; i < waves; ++i) {
    const float x = start.x + wavelength * (static_cast<float>(i) + 0.5f);
    c.Coin(Vector2(x, start.y + height + 1.0f));
  }
  c.track.Flat(4);
  Feature(c, SetPieceName(SetPiece::Hills));
}

// The glass wall and the finish line on the road ahead, the line at the end of the stretch.
void GlassAndLine(Course& c, float glassX, float lineX) {
  const float glassY = c.track.SurfaceY(glassX).value_or(c.track.Cursor().y);
  c.Add(LevelPieceKind::EndGameMultiplier, "Glass", Vector2(glassX, glassY + 1.5f));
  const float lineY = c.track.SurfaceY(lineX).value_or(c.track.Cursor().y);
  LevelPiece& finish = c.Add(LevelPieceKind::Finish, "Finish", Vector2(lineX, lineY + 3.0f));
  finish.Name = "Finish";
  finish.Shape = BoxShape(Vector2(1.0f, 6.0f));
  c.notes.Length = lineX;
}

}  // namespace

void BuildSetPiece(Course& c, SetPiece piece, float h) {
  h = std::clamp(h, 0.0f, 1.1f);
  switch (piece) {
    case SetPiece::FlipJump:
      FlipJump(c, h);
      break;
    case SetPiece::DitchHop:
      DitchHop(c, h);
      break;
    case SetPiece::SpikePit:
      SpikePit(c, h);
      break;
    case SetPiece::CrateStack:
      CrateStack(c, h);
      break;
    case SetPiece::KeyArc:
      KeyArc(c, h);
      break;
    case SetPiece::BoosterGap:
      BoosterGap(c, h);
      break;
    case SetPiece::SeesawPit:
      SeesawPit(c, h);
      break;
    case SetPiece::Lift:
      Lift(c, h);
      break;
    case SetPiece::Windmill:
      Windmill(c, h);
      break;
    case SetPiece::SlidingBridge:
      SlidingBridge(c, h);
      break;
    case SetPiece::Roller:
      Roller(c, h);
      break;
    case SetPiece::AirSpinDrop:
      AirSpinDrop(c, h);
      break;
    case SetPiece::DoubleJump:
      DoubleJump(c, h);
      break;
    case SetPiece::MoverStaircase:
      MoverStaircase(c, h);
      break;
    case SetPiece::BoosterLoop:
      BoosterLoop(c, h);
      break;
    case SetPiece::SpeedGate:
      SpeedGate(c, h);
      break;
    case SetPiece::SpikeStrip:
      SpikeStrip(c, h);
      break;
    case SetPiece::Hills:
      Hills(c, h);
      break;
  }
}

void Interlude(Course& c, float length) {
  const float x = c.track.Cursor().x;
  c.track.Flat(length);
  if (length > 12.0f) c.CoinRow(x + 4.0f, std::min(4, static_cast<int>((length - 6.0f) / 2.5f)), 2.5f);
  // Jumps and drops only go down; climb back when the road has gone low.
  const float y = c.track.Cursor().y;
  if (y > -8.0f) return;
  const float rise = std::min(12.0f, -y * c.rng.Range(0.6f, 0.9f));
  c.track.Ease(rise * c.rng.Range(3.0f, 3.8f) + 6.0f, rise);
  c.track.Flat(4.0f);
}

void BuildFinish(Course& c, FinishStretch finish) {
  Feature(c, FinishName(finish));
  const Vector2 at = c.track.Cursor();
  switch (finish) {
    case FinishStretch::Rise:
      c.track.Flat(12.0f);
      GlassAndLine(c, at.x + 5.0f, at.x + 10.0f);
      break;
    case FinishStretch::Hop: {
      // A small hop: the glass stands just past its lip, the line after the landing.
      c.track.Flat(4.0f);
      Jump j = TakeOff(c, 8.0f, 0.4f);
      c.track.Ease(6.0f, -0.4f);
      c.track.Flat(14.0f);
      GlassAndLine(c, j.lip.x + 2.5f, j.lip.x + 14.0f);
      c.CoinArc(j.held, j.lip.x + 8.0f, 3, 0.2f, 0.8f);
      break;
    }
    case FinishStretch::Climb:
      c.track.Ease(24.0f, 2.0f);
      c.track.Flat(12.0f);
      GlassAndLine(c, at.x + 26.0f, at.x + 32.0f);
      c.CoinRow(at.x + 4.0f, 4, 4.0f);
      break;
    case FinishStretch::Drop:
      c.track.Flat(4.0f);
      c.track.Ease(8.0f, -2.5f);
      c.track.Flat(14.0f);
      GlassAndLine(c, at.x + 14.0f, at.x + 20.0f);
      break;
    case FinishStretch::CrateWall:
      c.track.Flat(16.0f);
      c.Crates(at.x + 3.0f, 2);
      GlassAndLine(c, at.x + 8.0f, at.x + 13.0f);
      c.CoinRow(at.x + 9.5f, 2, 1.5f);
      break;
  }
  // Room to roll out after the line, then a rise that stops the car.
  c.track.Flat(50.0f);
  c.track.Ease(30.0f, 6.0f);
  c.track.Flat(4.0f);
}

// A jump that a finger held all the way through turns into one clean backflip.
void TutorialHold(Course& c) {
  c.track.Flat(40.0f);
  // Exactly three coins on level 1, all on the road.
  c.CoinRow(12.0f, 3, 4.0f);
  c.track.Ease(30.0f, 2.0f);
  c.track.Flat(12.0f);
  c.track.Ease(24.0f, -1.5f);
  c.track.Flat(10.0f);
  Jump j = TakeOff(c, 12.0f, 1.0f);
  c.track.Gap(10.0f, -3.0f);
  c.PitSpikes(c.track.Gaps().back());
  const float y = j.lip.y - 3.0f;
  c.track.LineTo(Vector2(j.lip.x + 22.0f, y - 12.0f * std::tan(18.0f * Rad) * 0.6f));
  c.track.Bend(0.0f, 18.0f);
  c.track.Flat(8.0f);
  Feature(c, SetPieceName(SetPiece::FlipJump), true);
  c.track.Flat(12.0f);
  c.track.Hills(40.0f, 0.8f, 20.0f);
  c.track.Flat(20.0f);
}

}  // namespace orvane::levels
