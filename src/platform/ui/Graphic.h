#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {

class Canvas;
class RectTransform;

// Something drawn on a canvas inside its RectTransform. The front end draws it with
// drawColor(): colour x the tint of its button (pressed, disabled) x the enclosing groups'
// alpha.
class Graphic : public Component {
 public:
  void Awake() override;

  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  // Whether pointer hits stop at this graphic.
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) {
    if (value != _raycastTarget) NoteActivityChange();
    _raycastTarget = value;
  }
  // Multiplier set by a Selectable's colour transition; white when none.
  Color tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }

  RectTransform& rectTransform() const;
  // The nearest canvas at or above this object.
  Canvas* canvas() const;
  // Active, enabled and on an enabled canvas.
  bool IsDrawn() const;
  Color drawColor() const;
  // Whether a screen point hits this graphic (its rectangle as drawn).
  virtual bool HitTest(Vector2 screenPoint) const;

 private:
  Color _color = Color::White();
  Color _tint = Color::White();
  bool _raycastTarget = true;
};

}  // namespace orvane::platform
