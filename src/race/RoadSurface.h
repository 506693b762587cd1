#pragma once

#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane {

// The road drawn on a ground piece: its top edges (what the car drives on) become a band with
// the road's colour and a kerb line along the front, so the track's shape stands out from the
// darker ground body below and from the scenery behind.
struct RoadSurface {
  // Steeper than this (outward normal's y below it) is a wall, not road.
  static constexpr float MinUpNormal = 0.3f;
  // How far the band hangs down the front face, and how far it stands above the body.
  static constexpr float BandHeight = 0.32f;
  static constexpr float Lift = 0.02f;
  // The kerb line: a thin strip on the front edge.
  static constexpr float KerbHeight = 0.09f;
  static constexpr float KerbDepth = 0.12f;

  // The runs of consecutive top edges of a closed outline, each as its points in order along
  // the outline (either winding accepted).
  static std::vector<std::vector<platform::Vector2>> TopRuns(const std::vector<platform::Vector2>& outline);
  // A closed outline hanging `height` below a run and `lift` above it.
  static std::vector<platform::Vector2> Band(const std::vector<platform::Vector2>& run, float lift, float height);
};

}  // namespace orvane
