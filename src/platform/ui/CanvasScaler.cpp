/*
 * Pushes a scale factor, an aspect limit and a pixels-per-unit value onto the Canvas of the same
 * object. The setters that shape the scale store their value and apply it at once while the
 * component is active. Update compares the screen size, the runtime's generations and the canvas's
 * own values with a snapshot, and works again only when they differ. Apply takes that snapshot
 * after Place has written, so the scaler's own writes do not count as a change.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

namespace orvane::platform {

namespace {

// A zero reference resolution would divide by zero; keep its sign, make it tiny.
double SafeReference(float value) {
  constexpr double kMinimum = 0.00001;
  if (std::fabs(value) < kMinimum) return value < 0 ? -kMinimum : kMinimum;
  return value;
}

}  // namespace

void CanvasScaler::OnEnable() { Apply(); }

void CanvasScaler::Update() {
  // A scale, aspect or pixels-per-unit value that other code put on a root canvas differs from the
  // snapshot too, so the next update overwrites it.
  if (_appliedValid && CurrentInputs() == _applied) return;
  Apply();
}

CanvasScaler::Applied CanvasScaler::CurrentInputs() const {
  const std::uint64_t version = gameObject().componentsVersion();
  // The stored version starts at the largest 64-bit value, so the first call does the lookup.
  if (version != _canvasVersion) {
    _canvas = GetComponent<Canvas>();
    _canvasVersion = version;
  }
  const Canvas* canvas = _canvas;
  const Input& input = runtime().Get<Input>();
  const Runtime& rt = runtime();
  return Applied{canvas,
                 input.screenWidth(),
                 input.screenHeight(),
                 rt.hierarchyGeneration(),
                 rt.activityGeneration(),
                 canvas ? canvas->scaleFactor() : 0.0f,
                 canvas ? canvas->maxAspect() : 0.0f,
                 canvas ? canvas->referencePixelsPerUnit() : 0.0f};
}

void CanvasScaler::OnDisable() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

void CanvasScaler::SetUiScaleMode(CanvasScaleMode mode) {
  _mode = mode;
  if (isActiveAndEnabled()) Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  _referenceResolution = resolution;
  if (isActiveAndEnabled()) Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
  _matchMode = mode;
  if (isActiveAndEnabled()) Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  // NaN would pass through std::clamp, since both its comparisons are false, and then spoil the
  // weighted scale.
  _match = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
  if (isActiveAndEnabled()) Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
  // The negated comparison refuses NaN as well as zero and negatives; the previous factor stays in
  // force.
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    runtime().log().Warning("Canvas scaler factor refused: " + std::to_string(factor));
    return;
  }
  _constantScale = factor;
  if (isActiveAndEnabled()) Apply();
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
  _referencePixelsPerUnit = value;
  if (auto* canvas = GetComponent<Canvas>()) canvas->SetReferencePixelsPerUnit(value);
}

float CanvasScaler::ComputeScale(float screenWidth, float screenHeight) const {
  if (_mode == CanvasScaleMode::ConstantPixelSize) return _constantScale;
  const double sx = screenWidth / SafeReference(_referenceResolution.x);
  const double sy = screenHeight / SafeReference(_referenceResolution.y);
  switch (_matchMode) {
    case ScreenMatchMode::Expand:
      return static_cast<float>(std::min(sx, sy));
    case ScreenMatchMode::Shrink:
      return static_cast<float>(std::max(sx, sy));
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Weighted in log space, so halfway between 2x and 0.5x is 1x.
  const double logScale = (1.0 - _match) * std::log2(sx) + _match * std::log2(sy);
  // With sx 2, sy 0.5 and a match of 0.25 the exponent is 0.75 * 1 + 0.25 * -1 = 0.5, a scale of
  // about 1.41.
  return static_cast<float>(std::exp2(logScale));
}

void CanvasScaler::SetKeepReferenceAspect(bool keep) {
  _keepReferenceAspect = keep;
  if (isActiveAndEnabled()) Apply();
}

void CanvasScaler::Apply() {
  Place();
  _applied = CurrentInputs();
  _appliedValid = true;
}

void CanvasScaler::Place() {
  Canvas* canvas = GetComponent<Canvas>();
  // A nested canvas is left as it is. Apply still takes its snapshot, so the attempt is not
  // repeated until something moves.
  if (!canvas || !canvas->isRootCanvas()) return;
  canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
  const bool keep = _keepReferenceAspect && _mode == CanvasScaleMode::ScaleWithScreenSize;
  canvas->SetMaxAspect(
      keep ? static_cast<float>(SafeReference(_referenceResolution.x) / SafeReference(_referenceResolution.y)) : 0.0f);
  // Read after the aspect limit is set, so the scale comes from the area the canvas covers under
  // that limit and not from the whole screen.
  const Vector2 covered = canvas->layoutScreenSize();
  canvas->SetScaleFactor(ComputeScale(covered.x, covered.y));
}

}  // namespace orvane::platform
