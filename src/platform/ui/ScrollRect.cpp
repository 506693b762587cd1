/*
 * Moves a content element inside a viewport by drag, glide and mouse wheel, held at the ends of
 * the view. Bounds and clamping use the local space of the content's parent, where view and
 * content can be compared directly. A drag places the content from the positions noted at its
 * start, while LateUpdate measures the velocity that carries it on after release. At rest,
 * LateUpdate avoids the clamp through a stored key and the runtime's change counters; a new
 * content, viewport or axis flag discards that stored state.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {

namespace {

// Bounds of a rectangle's corners seen from another transform's local space.
Rect BoundsIn(const RectTransform& rect, const Transform* space) {
  const auto corners = rect.GetWorldCorners();
  // One inverse for the four corners (InverseTransformPoint would invert per point).
  const glm::mat4 toSpace = space ? space->worldToLocalMatrix() : glm::mat4(1.0f);
  Vector2 lo(0.0f);
  Vector2 hi(0.0f);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // Without a space the world corners are used as they are.
    const Vector3 p = space ? Vector3(toSpace * glm::vec4(corners[i], 1.0f)) : corners[i];
    const Vector2 q(p.x, p.y);
    lo = i == 0 ? q : glm::min(lo, q);
    hi = i == 0 ? q : glm::max(hi, q);
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace

void ScrollRect::Awake() { RectTransform::Of(gameObject()); }

void ScrollRect::SetContent(RectTransform* content) {
  _inPlaceValid = false;
  _content = content ? content->RefAs<RectTransform>() : ObjectRef<RectTransform>();
  // Keeps the jump from one content to another out of the next velocity measurement.
  if (content) _previousPosition = content->anchoredPosition();
}

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = _viewport.Get()) return v;
  // Falling back to the own rectangle keeps the result from being null, which callers rely on when
  // they dereference it.
  return &RectTransform::Of(gameObject());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  _inPlaceValid = false;
  _viewport = viewport ? viewport->RefAs<RectTransform>() : ObjectRef<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* content = _content.Get();
  return BoundsIn(*viewport(), content ? content->transform().parent() : nullptr);
}

Rect ScrollRect::ContentBounds(const Rect& view) const {
  RectTransform* content = _content.Get();
  if (!content) return Rect{};
  Rect bounds = BoundsIn(*content, content->transform().parent());
  // Content smaller than the view counts as view-sized around its pivot, so it stays put.
  const Vector2 pivot = content->pivot();
  // A content 100 wide at x = 50 in a 300 wide view, pivot 0.5, becomes x = -50 with width 300.
  if (bounds.width < view.width) {
    bounds.x -= (view.width - bounds.width) * pivot.x;
    bounds.width = view.width;
  }
  if (bounds.height < view.height) {
    bounds.y -= (view.height - bounds.height) * pivot.y;
    bounds.height = view.height;
  }
  return bounds;
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
  if (auto* events = runtime().Find<EventSystem>()) ++events->work().scrollChecks;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds(view);
  Vector2 offset(0.0f);
  const bool axes[2] = {_horizontal, _vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    // Delta is a move not yet made, so it is added to the bounds of the present placement. With a
    // view of 0 to 300, content that would span -350 to 250 leaves a gap of 50 and gets an offset
    // of +50; at 20 to 620 it gets -20.
    const float lo = bounds.min()[a] + delta[a];
    const float hi = bounds.max()[a] + delta[a];
    const float minOffset = view.min()[a] - lo;
    const float maxOffset = view.max()[a] - hi;
    // The tolerance lets rounding noise pass as exactly zero, which NeedsClamp compares against.
    // Content bounds are at least as large as the view, so both ends cannot be uncovered at once
    // and one branch is enough.
    if (minOffset < -0.001f) {
      offset[a] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[a] = maxOffset;
    }
  }
  return offset;
}

Vector2 ScrollRect::ToContentParent(Vector2 screen) const {
  RectTransform* content = _content.Get();
  const Transform* space = content ? content->transform().parent() : nullptr;
  if (!space) return screen;
  // Takes the pointer as a world point at the parent's own depth. Under a parent scaled by 2, a
  // pointer move of 20 pixels becomes 10 units.
  const Vector3 p = space->InverseTransformPoint(Vector3(screen, space->position().z));
  return Vector2(p.x, p.y);
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* content = _content.Get();
  if (!content) return;
  const Vector2 current = content->anchoredPosition();
  // An axis that does not scroll keeps its present coordinate, whatever the caller worked out.
  if (!_horizontal) position.x = current.x;
  if (!_vertical) position.y = current.y;
  if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnDragBegin(const PointerEvent& event) {
  RectTransform* content = _content.Get();
  if (!content || !isActiveAndEnabled()) return;
  _dragging = true;
  _velocity = Vector2(0.0f);
  _pointerStart = ToContentParent(event.position);
  _contentStart = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  RectTransform* content = _content.Get();
  if (!_dragging || !content) return;
  // Measured from the start of the drag, so rounding does not add up over events. After a pull
  // past an end, the content moves again only once the pointer has come back by the excess.
  Vector2 position = _contentStart + (ToContentParent(event.position) - _pointerStart);
  position += ClampOffset(position - content->anchoredPosition());
  SetContentPosition(position);
}

// The velocity is kept, so LateUpdate can let the content glide on.
void ScrollRect::OnDragEnd(const PointerEvent&) { _dragging = false; }

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = Vector2(0.0f);
}

void ScrollRect::ApplyWheel() {
  RectTransform* content = _content.Get();
  Input& input = runtime().Get<Input>();
  const Vector2 notches = input.mouseScrollDelta();
  if (!content || _dragging || notches == Vector2(0.0f)) return;
  const Vector2 at = input.mouseScrollPosition();
  // Tested before the raycast, so a wheel turned elsewhere costs no raycast.
  if (!viewport()->ContainsWorldPoint(at)) return;
  // Only the list the pointer is over, not one covered by a dialog or another page.
  if (GameObject* hit = runtime().Get<EventSystem>().Raycast(at)) {
    bool inside = false;
    // A hit on this object or anything below it counts. If the raycast finds nothing, the
    // rectangle test above decides alone.
    for (GameObject* o = hit; o != nullptr && !inside; o = o->parent()) inside = o == &gameObject();
    if (!inside) return;
  }
  Vector2 move(0.0f);
  // One notch of +1 at a sensitivity of 60 moves the content down by 60, bringing what lies above
  // into view.
  if (_vertical) move.y = -notches.y * _scrollSensitivity;
  if (_horizontal) move.x = -notches.x * _scrollSensitivity;
  // A list that only runs sideways takes the usual up-down wheel too: up goes back.
  if (_horizontal && !_vertical) move.x += notches.y * _scrollSensitivity;
  Vector2 position = content->anchoredPosition() + move;
  position += ClampOffset(position - content->anchoredPosition());
  // A wheel step ends any glide still running, which would otherwise carry on from the new place.
  _velocity = Vector2(0.0f);
  SetContentPosition(position);
}

ScrollRect::RestKey ScrollRect::ReadRestKey() const {
  RestKey key;
  key.view = viewport();
  key.content = _content.Get();
  key.space = key.content ? key.content->transform().parent() : nullptr;
  key.viewStamp = key.view->placementStamp();
  if (key.content) key.contentStamp = key.content->placementStamp();
  if (key.space) key.spaceStamp = key.space->worldStamp();
  key.horizontal = _horizontal;
  key.vertical = _vertical;
  // Writes anywhere on these chains show in the runtime's layout changes from now on.
  for (const RectTransform* end : {key.view, key.content}) {
    // Goes up to the root because a move of any ancestor can change the view or content bounds.
    for (const GameObject* o = end ? &end->gameObject() : nullptr; o != nullptr; o = o->parent()) {
      o->WatchTransformForLayout();
    }
  }
  return key;
}

bool ScrollRect::NeedsClamp() {
  // No tree change, no write on the watched chains and no rectangle changed: still in place.
  const Runtime& rt = runtime();
  // The cheapest test comes first: unchanged counters answer without reading stamps or walking the
  // parents.
  if (_inPlaceValid && rt.layoutChanges() == _inPlaceLayout && rt.hierarchyGeneration() == _inPlaceHierarchy) {
    return false;
  }
  const RestKey key = ReadRestKey();
  // An equal key means the counters moved for something unrelated, so the costlier ClampOffset is
  // skipped.
  if (!(_inPlaceValid && key == _inPlace) && ClampOffset(Vector2(0.0f)) != Vector2(0.0f)) {
    _inPlaceValid = false;
    return true;
  }
  _inPlace = key;
  _inPlaceValid = true;
  // These counters vouch for the chains only because ReadRestKey has set the watches on them.
  _inPlaceLayout = rt.layoutChanges();
  _inPlaceHierarchy = rt.hierarchyGeneration();
  return false;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = _content.Get();
  if (!content) return;
  ApplyWheel();
  const float dt = runtime().time().unscaledDeltaTime();
  const Vector2 anchored = content->anchoredPosition();
  if (dt > 0.0f) {
    // NeedsClamp is asked only at rest; a glide is clamped below in any case, and a drag by
    // OnDrag.
    if (!_dragging && (_velocity != Vector2(0.0f) || NeedsClamp())) {
      Vector2 position = anchored;
      for (int a = 0; a < 2; ++a) {
        if (_inertia) {
          // Raising the rate to dt makes the slowdown independent of frame length: at 0.135, a
          // velocity of 1000 is 135 after one second, in one step or in many.
          _velocity[a] *= std::pow(_decelerationRate, dt);
          // Decay alone would creep on for long, so below one unit per second the glide ends.
          if (std::fabs(_velocity[a]) < 1.0f) _velocity[a] = 0.0f;
          position[a] += _velocity[a] * dt;
        } else {
          _velocity[a] = 0.0f;
        }
      }
      const Vector2 offset = ClampOffset(position - anchored);
      position += offset;
      // Running into an end stops the glide along that axis.
      for (int a = 0; a < 2; ++a) {
        if (offset[a] != 0.0f) _velocity[a] = 0.0f;
      }
      SetContentPosition(position);
    }
    if (_dragging && _inertia) {
      // Moving 10 units in 0.02 seconds measures 500; the blend factor is 0.2, so a velocity of 0
      // rises to 100. A pointer held still pulls the velocity back towards zero before release.
      const Vector2 measured = (content->anchoredPosition() - _previousPosition) / dt;
      _velocity += (measured - _velocity) * std::min(1.0f, dt * 10.0f);
    }
  }
  // Updated outside a drag too, so the first dragged frame measures from the frame before it.
  _previousPosition = content->anchoredPosition();
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds(view);
  const float room = bounds.size()[axis] - view.size()[axis];
  if (room <= 0.0f) return 0.0f;
  // With a view of 0 to 300 and content from -150 to 450, the room is 300 and the result 0.5.
  return (view.min()[axis] - bounds.min()[axis]) / room;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  RectTransform* content = _content.Get();
  if (!content) return;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds(view);
  const float room = bounds.size()[axis] - view.size()[axis];
  if (room <= 0.0f) return;
  // The inverse of NormalizedPosition: in the same example a value of 0.25 wants the content's
  // lower end at -75, a shift of +75.
  const float wantedMin = view.min()[axis] - std::clamp(value, 0.0f, 1.0f) * room;
  Vector2 position = content->anchoredPosition();
  position[axis] += wantedMin - bounds.min()[axis];
  // Written directly, not through SetContentPosition, so this also moves an axis that is switched
  // off for scrolling.
  content->SetAnchoredPosition(position);
  _velocity[axis] = 0.0f;
}

float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

}  // namespace orvane::platform
