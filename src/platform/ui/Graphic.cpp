/*
 * Base behaviour shared by whatever is drawn on a canvas: it finds the canvas, decides whether the
 * graphic shows, and mixes its final colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

// Only the nearest canvas counts: if it is disabled the graphic is not drawn, even under an
// enabled outer canvas, and with no canvas at all nothing draws.
bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled()) return false;
  Canvas* c = canvas();
  return c && c->isActiveAndEnabled();
}

Color Graphic::drawColor() const {
  Color c{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
  c.a *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

bool Graphic::HitTest(Vector2 screenPoint) const { return rectTransform().ContainsWorldPoint(screenPoint); }

}  // namespace orvane::platform
