#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {

class Runtime;

enum class LightType { Directional, Point };

// A light the front end shades flat faces with. A directional light shines along its object's
// forward (+z) axis; a point light from its position, fading to nothing at `range`.
class Light : public Component {
 public:
  static std::vector<Light*> ActiveLights(Runtime& runtime);

  LightType type() const { return _type; }
  void SetType(LightType type) { _type = type; }
  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float intensity() const { return _intensity; }
  void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; }
  float range() const { return _range; }
  void SetRange(float range) { _range = range; }
  // World direction the light travels (directional lights).
  Vector3 direction() const;

 private:
  LightType _type = LightType::Directional;
  Color _color = Color::White();
  float _intensity = 1.0f;
  float _range = 10.0f;
};

}  // namespace orvane::platform
