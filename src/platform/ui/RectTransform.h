#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/Rect.h"

namespace orvane::platform {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// The layout rectangle of a UI element, placed in its parent's rectangle by anchors, pivot,
// anchored position and size delta:
//   size      = (anchorMax - anchorMin) * parentSize + sizeDelta
//   anchorRef = parent.min + lerp(anchorMin, anchorMax, pivot) * parentSize
//   local xy  = anchorRef + anchoredPosition          (the pivot's place in the parent)
// It writes the object's Transform local x/y; z, rotation and scale stay the Transform's.
//
// The Transform may also be moved directly (a tween on the local position, a move to a world
// point): the next read or layout takes that move over into anchoredPosition, the way one
// transform serves both. A parent whose rectangle changes re-lays its children at once; the UI
// system lays a canvas out when it first shows, again when the screen size changes, and re-lays
// an element (with everything below it) in the frame after it moved to another parent or its
// RectTransform, or its parent's, arrived.
class RectTransform : public Component {
 public:
  // The object's RectTransform; adds one when it has none.
  static RectTransform& Of(GameObject& object);

  ~RectTransform() override;
  void Awake() override;
  void OnBeforeParentChange() override;

  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }
  Vector2 anchoredPosition() const;
  Vector3 anchoredPosition3D() const;
  Vector2 sizeDelta() const { return _sizeDelta; }
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetAnchoredPosition(Vector2 position);
  void SetAnchoredPosition3D(Vector3 position);
  void SetSizeDelta(Vector2 sizeDelta);
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);
  // Size along one axis, keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors at the parent's corners, no offsets: the element covers its parent.
  void FillParent();

  // Own rectangle in local space: { -pivot * size, size }.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // The parent's rectangle in the parent's local space (zero when the parent is not UI).
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // The same with the object's local-to-world matrix already at hand (a walk down the tree).
  std::array<Vector3, 4> GetWorldCorners(const glm::mat4& localToWorld) const;
  // Axis-aligned bounds of the world corners; for overlay canvases these are screen pixels.
  Rect worldRect() const;
  Vector3 worldCenter() const;
  // Whether a world x/y point (a screen pixel on overlay canvases) lies inside the rectangle as
  // it is drawn (rotation and scale included). A collapsed rectangle (scale 0) contains nothing.
  bool ContainsWorldPoint(Vector2 point) const;

  // Places this element (and everything below it) in its parent again.
  void ApplyLayout();

  // Changes whenever the rectangle or its place in the world may have changed; equal stamps
  // mean equal world corners, so a reader can skip work on a still element.
  struct Stamp {
    std::uint64_t rect = 0;
    std::uint64_t world = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp placementStamp() const;

 private:
  friend class Canvas;
  friend class EventSystem;

  Vector2 AnchorReference() const;
  // Own rectangle and parent, kept until a layout of this element or a change of the object
  // tree (reparenting, a RectTransform added or removed) makes them stale.
  const Rect& CachedRect() const;
  RectTransform* CachedParent() const;
  bool CacheCurrent() const;
  void Sync() const;
  void ApplySelf();
  void ApplyChildren();
  void SetSizeDeltaAndPivotForCanvas(Vector2 sizeDelta);
  void InvalidateRects();
  void MarkLayoutDirty();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  bool _drivenByCanvas = false;  // a root canvas places itself on the screen

  // What the last layout wrote, to notice moves made through the Transform.
  mutable Vector2 _anchoredPosition{0.0f, 0.0f};
  mutable Vector2 _written{0.0f, 0.0f};
  mutable Vector2 _appliedAnchorRef{0.0f, 0.0f};
  mutable const GameObject* _layoutParent = nullptr;
  mutable bool _applied = false;

  mutable Rect _rect;
  mutable std::uint64_t _rectStamp = 0;  // a new one with every rectangle worked out
  mutable RectTransform* _parent = nullptr;
  mutable std::uint64_t _cacheGeneration = 0;  // object-tree generation the cache was made in
  mutable bool _rectCached = false;
  mutable bool _parentCached = false;
  bool _laidByPass = false;    // on a root canvas: the UI system laid the whole canvas once
  bool _layoutQueued = false;  // marked for the UI system's next pass
};

}  // namespace orvane::platform
