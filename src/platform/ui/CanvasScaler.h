#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {

class Canvas;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets the scale factor of the canvas on its object whenever a setting, the screen or the
// canvas's place changes, so layouts written for a reference resolution fit any screen:
//   match width or height m: s = (W/Rw)^(1-m) * (H/Rh)^m
//   expand: s = min(W/Rw, H/Rh); shrink: s = max(W/Rw, H/Rh)
//   constant pixel size: s = scaleFactor
class CanvasScaler : public Component {
 public:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  CanvasScaleMode uiScaleMode() const { return _mode; }
  void SetUiScaleMode(CanvasScaleMode mode);
  Vector2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 resolution);
  ScreenMatchMode screenMatchMode() const { return _matchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode);
  // 0 = match the width, 1 = match the height; clamped to 0..1.
  float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match);
  float scaleFactor() const { return _constantScale; }
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float value);

  // Keeps a root canvas to the reference's shape: on a screen wider than the reference it covers
  // a centred column (pillarbox) and scales to that, so a portrait layout fits any window.
  bool keepReferenceAspect() const { return _keepReferenceAspect; }
  void SetKeepReferenceAspect(bool keep);

  // The scale for a screen of width x height pixels under these settings.
  float ComputeScale(float screenWidth, float screenHeight) const;
  // Computes the scale for the current screen and hands it to the canvas.
  void Apply();

 private:
  CanvasScaleMode _mode = CanvasScaleMode::ConstantPixelSize;
  Vector2 _referenceResolution{800.0f, 600.0f};
  ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
  float _match = 0.0f;
  float _constantScale = 1.0f;
  float _referencePixelsPerUnit = 100.0f;
  bool _keepReferenceAspect = false;

  // What the last Apply worked from and left on the canvas. The setters apply at once, so a frame
  // only needs it again when the screen, the trees or the canvas's own values moved.
  struct Applied {
    const Canvas* canvas = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint64_t hierarchy = 0;
    std::uint64_t activity = 0;
    float scaleFactor = 0.0f;
    float maxAspect = 0.0f;
    float pixelsPerUnit = 0.0f;
    bool operator==(const Applied&) const = default;
  };
  Applied CurrentInputs() const;
  void Place();
  Applied _applied;
  // The object's Canvas, looked up again only when its components change.
  mutable const Canvas* _canvas = nullptr;
  mutable std::uint64_t _canvasVersion = ~std::uint64_t{0};
  bool _appliedValid = false;
};

}  // namespace orvane::platform
