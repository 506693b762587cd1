#pragma once

#include <memory>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide drawing settings (runtime.Get<RenderSettings>()): fog, ambient light and the sky.
class RenderSettings {
 public:
  bool fog() const { return _fog; }
  void SetFog(bool enabled) { _fog = enabled; }
  FogMode fogMode() const { return _fogMode; }
  void SetFogMode(FogMode mode) { _fogMode = mode; }
  Color fogColor() const { return _fogColor; }
  void SetFogColor(Color color) { _fogColor = color; }
  float fogDensity() const { return _fogDensity; }
  // Negative densities read as 0.
  void SetFogDensity(float density) { _fogDensity = density > 0 ? density : 0.0f; }
  float fogStartDistance() const { return _fogStart; }
  void SetFogStartDistance(float distance) { _fogStart = distance; }
  float fogEndDistance() const { return _fogEnd; }
  void SetFogEndDistance(float distance) { _fogEnd = distance; }

  Color ambientLight() const { return _ambient; }
  void SetAmbientLight(Color color) { _ambient = color; }

  // The sky: a skybox material (its main texture a gradient picture) when set, else a plain
  // vertical gradient between these two colours.
  const std::shared_ptr<Material>& skybox() const { return _skybox; }
  void SetSkybox(std::shared_ptr<Material> material) { _skybox = std::move(material); }
  Color skyTopColor() const { return _skyTop; }
  Color skyBottomColor() const { return _skyBottom; }
  void SetSkyGradient(Color top, Color bottom) {
    _skyTop = top;
    _skyBottom = bottom;
  }

  // How much of a surface's own colour survives at `distance` from the camera: 1 without fog,
  // linear (end - d) / (end - start), exponential e^(-density d), squared e^(-(density d)^2);
  // always within 0..1.
  float FogVisibility(float distance) const;
  // The colour as seen through the fog; alpha kept.
  Color ApplyFog(Color color, float distance) const;

 private:
  bool _fog = false;
  FogMode _fogMode = FogMode::ExponentialSquared;
  Color _fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float _fogDensity = 0.01f;
  float _fogStart = 0.0f;
  float _fogEnd = 300.0f;
  Color _ambient{0.212f, 0.227f, 0.259f, 1.0f};
  std::shared_ptr<Material> _skybox;
  Color _skyTop{0.45f, 0.65f, 0.95f, 1.0f};
  Color _skyBottom{0.85f, 0.9f, 1.0f, 1.0f};
};

}  // namespace orvane::platform
