#pragma once

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Renderer.h"

namespace orvane::platform {

// A polyline drawn as a flat ribbon facing the camera; width and colour run from start to end.
class LineRenderer : public Renderer {
 public:
  const std::vector<Vector3>& positions() const { return _positions; }
  void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
  // World points, or points in the object's local space.
  bool useWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool value) { _useWorldSpace = value; }
  bool loop() const { return _loop; }
  void SetLoop(bool value) { _loop = value; }
  float startWidth() const { return _startWidth; }
  float endWidth() const { return _endWidth; }
  void SetWidth(float start, float end) {
    _startWidth = start;
    _endWidth = end;
  }
  Color startColor() const { return _startColor; }
  Color endColor() const { return _endColor; }
  void SetColors(Color start, Color end) {
    _startColor = start;
    _endColor = end;
  }

 private:
  std::vector<Vector3> _positions;
  bool _useWorldSpace = true;
  bool _loop = false;
  float _startWidth = 0.1f;
  float _endWidth = 0.1f;
  Color _startColor = Color::White();
  Color _endColor = Color::White();
};

}  // namespace orvane::platform
