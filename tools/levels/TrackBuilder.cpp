/*
 * Builds a road as lists of surface points, one list per stretch, then turns them into ground
 * pieces. The shape methods sample a curve from the road's current end and hand each point to
 * LineTo, which decides whether it joins the stretch. Order matters: each call starts where the
 * last one stopped, and Bend and Straight also take over its heading. Gap records the jump and
 * opens a new list.
 */
#include "TrackBuilder.h"

#include <algorithm>
#include <cmath>

namespace orvane::levels {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Rad = Pi / 180.0f;
// Points closer than this are merged: the loader refuses coinciding neighbours.
constexpr float MinSpacing = 0.05f;

}  // namespace

TrackBuilder::TrackBuilder(Vector2 start) { _sections.push_back({start}); }

float TrackBuilder::Heading() const {
  const auto& s = _sections.back();
  // A stretch just opened by the constructor or Gap has one point and no direction yet, so it
  // counts as level.
  if (s.size() < 2) return 0;
  const Vector2 d = s[s.size() - 1] - s[s.size() - 2];
  return std::atan2(d.y, d.x) / Rad;
}

void TrackBuilder::LineTo(Vector2 point) {
  auto& s = _sections.back();
  // Only x is compared, so a point straight above or to the left is dropped as well. This keeps x
  // rising along a stretch, which the division in SurfaceY depends on.
  if (point.x - s.back().x < MinSpacing) return;
  s.push_back(point);
}

void TrackBuilder::Flat(float length) {
  const Vector2 c = Cursor();
  LineTo(Vector2(c.x + length, c.y));
}

void TrackBuilder::Ease(float length, float rise) {
  const Vector2 c = Cursor();
  const int n = std::max(4, static_cast<int>(length / 1.5f));
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    LineTo(Vector2(c.x + length * t, c.y + rise * (1.0f - std::cos(Pi * t)) * 0.5f));
  }
}

void TrackBuilder::Hills(float length, float height, float wavelength) {
  const Vector2 c = Cursor();
  // Rounds to whole waves so the road ends level, which can change the length: 50 with a
  // wavelength of 20 gives 3 waves and 60 of road.
  const int waves = std::max(1, static_cast<int>(std::lround(length / wavelength)));
  const int n = waves * 14;
  const float total = wavelength * static_cast<float>(waves);
  for (int i = 1; i <= n; ++i) {
    const float s = total * static_cast<float>(i) / static_cast<float>(n);
    LineTo(Vector2(c.x + s, c.y + height * (1.0f - std::cos(2.0f * Pi * s / wavelength)) * 0.5f));
  }
}

void TrackBuilder::Bend(float angleDegrees, float radius) {
  const Vector2 c = Cursor();
  const float from = Heading() * Rad;
  const float to = angleDegrees * Rad;
  // The circle's centre lies to the left of the heading for a left (upward) bend.
  const float side = to > from ? 1.0f : -1.0f;
  const Vector2 centre = c + Vector2(-std::sin(from), std::cos(from)) * (radius * side);
  const int n = std::max(3, static_cast<int>(std::fabs(to - from) / (4.0f * Rad)));
  for (int i = 1; i <= n; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    LineTo(centre + Vector2(std::sin(a), -std::cos(a)) * (radius * side));
  }
}

void TrackBuilder::Ramp(float angleDegrees, float height) {
  const float a = angleDegrees * Rad;
  // An arc from level road climbs radius * (1 - cos a), solved here for the radius: 30 degrees and
  // a height of 2 need about 14.9.
  const float radius = height / (1.0f - std::cos(a));
  Bend(angleDegrees, radius);
}

void TrackBuilder::Straight(float length) {
  const float a = Heading() * Rad;
  LineTo(Cursor() + Vector2(std::cos(a), std::sin(a)) * length);
}

void TrackBuilder::Gap(float width, float rise) {
  const Vector2 from = Cursor();
  const Vector2 to(from.x + width, from.y + rise);
  _gaps.push_back({from, to});
  _sections.push_back({to});
}

std::optional<float> TrackBuilder::SurfaceY(float x) const {
  for (const auto& s : _sections) {
    if (s.size() < 2 || x < s.front().x || x > s.back().x) continue;
    for (std::size_t i = 1; i < s.size(); ++i) {
      // The first point at or past x closes the segment that holds it, and the height is
      // interpolated between its ends.
      if (x <= s[i].x) {
        const float t = (x - s[i - 1].x) / (s[i].x - s[i - 1].x);
        return s[i - 1].y + (s[i].y - s[i - 1].y) * t;
      }
    }
  }
  return std::nullopt;
}

float TrackBuilder::MinY() const {
  float y = Cursor().y;
  for (const auto& s : _sections) {
    for (const Vector2& p : s) y = std::min(y, p.y);
  }
  return y;
}

std::vector<LevelPiece> TrackBuilder::GroundPieces(const std::string& prefix, float baseY) const {
  std::vector<LevelPiece> pieces;
  int index = 0;
  for (const auto& s : _sections) {
    if (s.size() < 2) continue;
    LevelPiece piece;
    piece.Kind = LevelPieceKind::Ground;
    // Skipped one-point stretches use up no number, so the names run on from 1 without holes.
    piece.Name = prefix + std::to_string(++index);
    piece.Position = Vector3(0, 0, 0);
    piece.Material = "Road";
    LevelShape shape;
    shape.ShapeType = LevelShape::Type::Chain;
    shape.Loop = true;
    // Counter-clockwise: along the bottom to the right, then back along the road surface.
    shape.Points.push_back(Vector2(s.front().x, baseY));
    shape.Points.push_back(Vector2(s.back().x, baseY));
    for (auto it = s.rbegin(); it != s.rend(); ++it) shape.Points.push_back(*it);
    piece.Shape = shape;
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace orvane::levels
