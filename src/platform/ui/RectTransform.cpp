/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a Transform local
 * x/y, and reads direct Transform moves back into the anchored position. The public setters take
 * over a pending move through Sync, change their fields, then place the element again, together
 * with its children where the rectangle may have changed. Rectangles are worked out on demand,
 * parent before child, and cached under the runtime's hierarchy generation. A layout has to clear
 * the cached rectangle before the children are placed, since they measure against it.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace orvane::platform {

namespace {

Vector2 Xy(const Vector3& v) { return Vector2(v.x, v.y); }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Stamps only need to differ between rectangles worked out on one thread.
thread_local std::uint64_t g_rectStamps = 0;

// Null while the runtime has no EventSystem; the work counters are then simply left alone.
UiWork* WorkOf(const RectTransform& rt) {
  auto* events = rt.runtime().Find<EventSystem>();
  return events ? &events->work() : nullptr;
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  // Children below this object measured themselves against no parent rectangle until now.
  runtime().NoteHierarchyChange();
  // A Transform already away from the origin has its x/y adopted by the Sync inside, not
  // overwritten.
  ApplySelf();
  MarkLayoutDirty();
}

// Elements below may have cached this one as their parent.
RectTransform::~RectTransform() {
  runtime().NoteHierarchyChange();
  // Removed on its own: the children now measure against no parent rectangle.
  if (gameObject().IsDestroyed()) return;
  for (const auto& child : gameObject().children()) {
    if (auto* rt = child->GetComponent<RectTransform>()) rt->MarkLayoutDirty();
  }
}

// Takes over a move made through the Transform before the parent changes, so the move is read
// against the parent it was made in; the next pass places the element in its new parent.
void RectTransform::OnBeforeParentChange() {
  Sync();
  MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
  if (auto* events = runtime().Find<EventSystem>()) events->MarkLayoutDirty(*this);
}

// Drops both caches once the object tree has changed. The result is true either way, so callers
// still have to test _rectCached and _parentCached.
bool RectTransform::CacheCurrent() const {
  const std::uint64_t generation = gameObject().runtime().hierarchyGeneration();
  if (_cacheGeneration != generation) {
    _cacheGeneration = generation;
    _rectCached = false;
    _parentCached = false;
  }
  return true;
}

RectTransform* RectTransform::CachedParent() const {
  CacheCurrent();
  // A missing parent rectangle is cached as null too, which is why a flag and not the pointer
  // tells whether the lookup was done.
  if (!_parentCached) {
    GameObject* parent = gameObject().parent();
    _parent = parent ? parent->GetComponent<RectTransform>() : nullptr;
    _parentCached = true;
  }
  return _parent;
}

const Rect& RectTransform::CachedRect() const {
  CacheCurrent();
  if (!_rectCached) {
    Rect parent;
    if (!_drivenByCanvas) {
      if (RectTransform* p = CachedParent()) parent = p->CachedRect();
    }
    // With anchors 0 to 1 in an 800 wide parent and a size delta of -20, the width is 780; a pivot
    // of 0.5 then puts the left edge at -390.
    const Vector2 size = (_anchorMax - _anchorMin) * parent.size() + _sizeDelta;
    _rect = Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    _rectCached = true;
    // Counting before use makes the first stamp 1, so no worked-out rectangle shares the 0 of a
    // default Stamp.
    _rectStamp = ++g_rectStamps;
    if (UiWork* work = WorkOf(*this)) ++work->rectsWorkedOut;
  }
  return _rect;
}

// ---- geometry --------------------------------------------------------------------------------

RectTransform* RectTransform::parentRectTransform() const { return CachedParent(); }

Rect RectTransform::parentRect() const {
  if (_drivenByCanvas) return Rect{};
  RectTransform* parent = CachedParent();
  return parent ? parent->CachedRect() : Rect{};
}

Rect RectTransform::rect() const { return CachedRect(); }

RectTransform::Stamp RectTransform::placementStamp() const {
  // Only working the rectangle out renews _rectStamp, so a stale one must be refreshed before the
  // stamp is read.
  CachedRect();
  return Stamp{_rectStamp, transform().worldStamp()};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect parent = parentRect();
  // For a parent spanning -400 to 400, anchors 0.25 and 0.75 and pivot 0, t is 0.25 and the
  // reference lies at -400 + 0.25 * 800 = -200.
  const Vector2 t = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return parent.position() + t * parent.size();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Sync();
  return GetWorldCorners(transform().localToWorldMatrix());
}

// The caller's matrix alone decides where the corners land; it is not compared with the Transform.
std::array<Vector3, 4> RectTransform::GetWorldCorners(const glm::mat4& localToWorld) const {
  Sync();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = Vector3(localToWorld * glm::vec4(c, 1.0f));
  return corners;
}

Rect RectTransform::worldRect() const {
  const auto corners = GetWorldCorners();
  // Starting from a real corner keeps the origin out of the bounds.
  Vector2 lo = Xy(corners[0]);
  Vector2 hi = lo;
  for (const Vector3& c : corners) {
    lo = glm::min(lo, Xy(c));
    hi = glm::max(hi, Xy(c));
  }
  return Rect::MinMax(lo, hi);
}

Vector3 RectTransform::worldCenter() const {
  Sync();
  return transform().TransformPoint(Vector3(rect().center(), 0.0f));
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
  const auto corners = GetWorldCorners();
  // Point in a convex quad: on the same side of all four edges. Works for either winding
  // (a mirrored scale flips it) and refuses a collapsed quad.
  float area = 0.0f;
  // The sum is twice the signed area: an unrotated 2 by 3 rectangle gives -12 in this corner
  // order, a mirrored one +12.
  for (int i = 0; i < 4; ++i) area += Cross(Xy(corners[i]), Xy(corners[(i + 1) % 4]));
  // Written as a negated comparison so that a NaN area is refused as well.
  if (!(std::fabs(area) > 1e-12f)) return false;
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = Xy(corners[i]);
    const Vector2 b = Xy(corners[(i + 1) % 4]);
    // A point exactly on an edge gives zero and counts as inside.
    if (Cross(b - a, p - a) * sign < 0.0f) return false;
  }
  return true;
}

// ---- anchored position and offsets -----------------------------------------------------------

void RectTransform::Sync() const {
  // Sync changes only the layout's own records, never the Transform, so const readers can call it.
  // Canvas-driven elements are left out here and in ApplySelf alike.
  if (_drivenByCanvas) return;
  const Vector3 local = transform().localPosition();
  const Vector2 xy = Xy(local);
  const GameObject* parent = gameObject().parent();
  if (!_applied) {
    // Moved before its first layout (positioned at creation): keep that place.
    if (xy != Vector2(0.0f)) {
      const Vector2 ref = AnchorReference();
      _anchoredPosition = xy - ref;
      _written = xy;
      _appliedAnchorRef = ref;
      _layoutParent = parent;
      _applied = true;
    }
    // At exactly (0, 0) the element counts as not moved: _applied stays false and the anchored
    // position stands for ApplySelf to use.
    return;
  }
  if (parent != _layoutParent) {
    // Reparented. An unchanged local position means the layout values were kept; a changed
    // one means the world position was kept, so it is measured in the new parent.
    if (xy != _written) {
      const Vector2 ref = AnchorReference();
      _anchoredPosition = xy - ref;
      _written = xy;
      _appliedAnchorRef = ref;
      _layoutParent = parent;
    }
    // With x/y unchanged, the old _layoutParent stays recorded until ApplySelf places the element
    // in the new parent.
    return;
  }
  if (xy != _written) {
    // Uses the reference of the last placement, because a fresh one would mix later parent or
    // anchor changes into the move. With a reference of -200, a tween to x = -150 gives an
    // anchored x of 50.
    _anchoredPosition = xy - _appliedAnchorRef;
    _written = xy;
  }
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

Vector3 RectTransform::anchoredPosition3D() const {
  Sync();
  return Vector3(_anchoredPosition, transform().localPosition().z);
}

// Anchored x 10, size delta 100 and pivot 0.5 give -40 here and 60 for offsetMax.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot); }

// ---- setters ---------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 anchor) {
  // Must come before the new anchor: for an unplaced or reparented element, Sync measures the move
  // with the anchor fields.
  Sync();
  _anchorMin = anchor;
  ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  Sync();
  _anchorMax = anchor;
  ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  _anchorMin = min;
  _anchorMax = max;
  ApplyLayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
  Sync();
  // The anchored position is kept, so the rectangle shifts around it: at a fixed width of 100 with
  // both x anchors equal, going from pivot 0.5 to 0 moves it 50 to the right.
  _pivot = pivot;
  ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  // Otherwise the Sync inside ApplySelf could find a pending Transform move and replace the new
  // position with it.
  Sync();
  _anchoredPosition = position;
  // Children sit relative to this pivot, so they do not move in local terms.
  ApplySelf();
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
  SetAnchoredPosition(Vector2(position));
  Vector3 local = transform().localPosition();
  if (local.z != position.z) {
    local.z = position.z;
    transform().SetLocalPosition(local);
  }
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  Sync();
  _sizeDelta = sizeDelta;
  ApplyLayout();
}

void RectTransform::SetOffsetMin(Vector2 value) {
  Sync();
  // Moves the lower-left corner and holds the upper-right. From size 100, position 0 and pivot
  // 0.5, a value of -30 gives offset 20, size 80 and position 10, so offsetMax stays 50.
  const Vector2 offset = value - (_anchoredPosition - _sizeDelta * _pivot);
  _sizeDelta -= offset;
  _anchoredPosition += offset * (Vector2(1.0f) - _pivot);
  ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Sync();
  const Vector2 offset = value - (_anchoredPosition + _sizeDelta * (Vector2(1.0f) - _pivot));
  _sizeDelta += offset;
  _anchoredPosition += offset * _pivot;
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Sync();
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  const Rect parent = parentRect();
  // For a width of 500 in an 800 wide parent with anchors 0 to 0.5, the anchors supply 400 and the
  // size delta becomes 100.
  _sizeDelta[i] = size - parent.size()[i] * (_anchorMax[i] - _anchorMin[i]);
  ApplyLayout();
}

void RectTransform::FillParent() {
  Sync();
  _anchorMin = Vector2(0.0f);
  _anchorMax = Vector2(1.0f);
  _sizeDelta = Vector2(0.0f);
  _anchoredPosition = Vector2(0.0f);
  ApplyLayout();
}

void RectTransform::SetSizeDeltaAndPivotForCanvas(Vector2 sizeDelta) {
  const bool wasDriven = _drivenByCanvas;
  _drivenByCanvas = true;
  const bool changed = sizeDelta != _sizeDelta || _pivot != Vector2(0.5f);
  _sizeDelta = sizeDelta;
  _pivot = Vector2(0.5f);
  _anchorMin = _anchorMax = Vector2(0.5f);
  // Becoming driven already changes how the rectangle is worked out, so the first call clears the
  // caches even at the same size.
  if (changed || !wasDriven) InvalidateRects();
  if (changed) ApplyChildren();
}

void RectTransform::InvalidateRects() {
  _rectCached = false;
  runtime().NoteLayoutChange();
  // The descent ends at a child without a RectTransform, since elements below that child measure
  // against no parent rectangle.
  for (const auto& child : gameObject().children()) {
    if (auto* rt = child->GetComponent<RectTransform>()) rt->InvalidateRects();
  }
}

// ---- layout ----------------------------------------------------------------------------------

void RectTransform::ApplySelf() {
  if (_drivenByCanvas) return;
  if (UiWork* work = WorkOf(*this)) ++work->elementsPlaced;
  Sync();
  const Vector2 ref = AnchorReference();
  const Vector2 target = ref + _anchoredPosition;
  const Vector3 local = transform().localPosition();
  // Skips the write when x/y already match, and passes z through because layout does not own it.
  if (local.x != target.x || local.y != target.y) transform().SetLocalPosition(Vector3(target, local.z));
  // Recorded even when nothing was written, as the next Sync detects moves by comparing with this
  // placement.
  _written = target;
  _appliedAnchorRef = ref;
  _layoutParent = gameObject().parent();
  _applied = true;
}

void RectTransform::ApplyChildren() {
  for (const auto& child : gameObject().children()) {
    if (child->IsDestroyed()) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) {
      rt->ApplyLayout();
    }
  }
}

void RectTransform::ApplyLayout() {
  // Anchors, pivot or size may have changed, and with them every rectangle below.
  _rectCached = false;
  runtime().NoteLayoutChange();
  ApplySelf();
  // Each child clears its own rectangle in turn; the first one to need this element's rectangle
  // works it out afresh.
  ApplyChildren();
}

}  // namespace orvane::platform
