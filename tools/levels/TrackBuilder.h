#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "race/LevelPiece.h"

namespace orvane::levels {

// A gap between two stretches of road.
struct TrackGap {
  platform::Vector2 From;  // the lip it is jumped from
  platform::Vector2 To;    // where the road starts again
};

// Lays the road of a level from left to right: a cursor on the road surface that straight
// runs, slopes, ramps and hills move on, and gaps that end one stretch of road and start the
// next. Each stretch becomes one ground piece, a counter-clockwise chain loop (solid from above).
class TrackBuilder {
 public:
  // The road starts at start and runs right.
  explicit TrackBuilder(platform::Vector2 start);

  platform::Vector2 Cursor() const { return _sections.back().back(); }
  // Direction of the last stretch of road, degrees (0 = level).
  float Heading() const;

  void LineTo(platform::Vector2 point);
  void Flat(float length);
  // A smooth change of height, level at both ends.
  void Ease(float length, float rise);
  // Rolling bumps: whole waves of the given length and height.
  void Hills(float length, float height, float wavelength);
  // Bends the road from its heading to angleDegrees along a circle of the given radius.
  void Bend(float angleDegrees, float radius);
  // A take-off ramp from level road to angleDegrees, rising height; ends on the lip.
  void Ramp(float angleDegrees, float height);
  // A straight stretch at the current heading.
  void Straight(float length);
  // Ends this stretch of road; the next one starts width further on, rise higher.
  void Gap(float width, float rise);

  const std::vector<TrackGap>& Gaps() const { return _gaps; }
  // Height of the road at x; nothing over a gap or beyond the road.
  std::optional<float> SurfaceY(float x) const;
  float MinY() const;
  float MaxX() const { return Cursor().x; }

  // One ground piece per stretch, named prefix + number, reaching down to baseY.
  std::vector<LevelPiece> GroundPieces(const std::string& prefix, float baseY) const;

 private:
  std::vector<std::vector<platform::Vector2>> _sections;
  std::vector<TrackGap> _gaps;
};

}  // namespace orvane::levels
