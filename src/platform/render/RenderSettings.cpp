/*
 * Turns a camera distance into the share of a surface's colour that survives fog, then blends
 * towards the fog colour by that share.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"

namespace orvane::platform {

float RenderSettings::FogVisibility(float distance) const {
  if (!_fog) return 1.0f;
  const float d = std::max(0.0f, distance);
  float visible = 1.0f;
  switch (_fogMode) {
    case FogMode::Linear:
      // An end at or before the start would divide by zero or flip the ramp, so it becomes a hard
      // edge at the end. From 100 to 300, a distance of 150 leaves 0.75.
      visible = _fogEnd > _fogStart ? (_fogEnd - d) / (_fogEnd - _fogStart) : (d < _fogEnd ? 1.0f : 0.0f);
      break;
    case FogMode::Exponential:
      visible = std::exp(-_fogDensity * d);
      break;
    case FogMode::ExponentialSquared: {
      const float x = _fogDensity * d;
      visible = std::exp(-x * x);
      break;
    }
  }
  return std::clamp(visible, 0.0f, 1.0f);
}

Color RenderSettings::ApplyFog(Color color, float distance) const {
  const float f = FogVisibility(distance);
  return Color{color.r * f + _fogColor.r * (1 - f), color.g * f + _fogColor.g * (1 - f),
               color.b * f + _fogColor.b * (1 - f), color.a};
}

}  // namespace orvane::platform
