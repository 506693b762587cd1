#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/IPointerDragHandler.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {


// A scrolling list: dragging inside it moves `content` (a child of the viewport) along the
// allowed axes, held so the content always covers the viewport; after release it glides on and
// slows down (inertia). Buttons inside keep working: a drag past the threshold takes the
// pointer from them, a short tap still reaches them. A mouse wheel over the list scrolls it.
class ScrollRect : public Component, public IPointerDragHandler {
 public:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  RectTransform* content() const { return _content.Get(); }
  void SetContent(RectTransform* content);
  // Defaults to the ScrollRect's own rectangle.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport);

  bool horizontal() const { return _horizontal; }
  void SetHorizontal(bool value) {
    _horizontal = value;
    _inPlaceValid = false;
  }
  bool vertical() const { return _vertical; }
  void SetVertical(bool value) {
    _vertical = value;
    _inPlaceValid = false;
  }
  bool inertia() const { return _inertia; }
  void SetInertia(bool value) { _inertia = value; }
  // Share of the velocity left after one second.
  float decelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float rate) { _decelerationRate = rate; }

  // Distance one wheel notch scrolls, in the content's parent units.
  float scrollSensitivity() const { return _scrollSensitivity; }
  void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

  Vector2 velocity() const { return _velocity; }
  bool dragging() const { return _dragging; }
  void StopMovement() { _velocity = Vector2(0.0f); }

  // 0 = bottom / left end of the content in view, 1 = top / right end.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  void OnDragBegin(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnDragEnd(const PointerEvent& event) override;

 private:
  // Bounds in the content's parent space; content bounds are padded to the view's size.
  Rect ViewBounds() const;
  Rect ContentBounds(const Rect& view) const;
  Vector2 ClampOffset(Vector2 delta) const;
  Vector2 ToContentParent(Vector2 screenPoint) const;
  void SetContentPosition(Vector2 position);
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  void ApplyWheel();
  // Whether the content at rest lies outside where the view holds it. A list found in place
  // stays so until the view, the content or the space between them changes.
  bool NeedsClamp();

  struct RestKey {
    const RectTransform* view = nullptr;
    const RectTransform* content = nullptr;
    const Transform* space = nullptr;
    RectTransform::Stamp viewStamp;
    RectTransform::Stamp contentStamp;
    std::uint64_t spaceStamp = 0;
    bool horizontal = false;
    bool vertical = false;
    bool operator==(const RestKey&) const = default;
  };
  RestKey ReadRestKey() const;

  ObjectRef<RectTransform> _content;
  ObjectRef<RectTransform> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  float _scrollSensitivity = 60.0f;
  bool _dragging = false;
  Vector2 _velocity{0.0f, 0.0f};
  Vector2 _pointerStart{0.0f, 0.0f};
  Vector2 _contentStart{0.0f, 0.0f};
  Vector2 _previousPosition{0.0f, 0.0f};
  RestKey _inPlace;
  std::uint64_t _inPlaceLayout = 0;
  std::uint64_t _inPlaceHierarchy = 0;
  bool _inPlaceValid = false;
};

}  // namespace orvane::platform
