#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {

class Input;
class RectTransform;

// A UI root drawn over the world in screen space. A root canvas (no Canvas above it) covers the
// screen: pivot at its centre, size = screen / scaleFactor in UI units, scaled by scaleFactor and
// placed at the screen centre, so UI world coordinates are screen pixels (origin bottom-left).
// Canvases are drawn and hit-tested by sortingOrder, higher on top; a nested canvas belongs to
// its root's order unless it overrides sorting. A disabled canvas draws nothing and takes no
// pointer; a nested canvas below it is its own canvas and keeps drawing.
class Canvas final : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) {
    if (order != _sortingOrder) NoteActivityChange();
    _sortingOrder = order;
  }
  bool overrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool value) {
    if (value != _overrideSorting) NoteActivityChange();
    _overrideSorting = value;
  }

  float scaleFactor() const { return _scaleFactor; }
  // Non-positive or non-finite factors are refused (they would collapse the UI).
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Nested canvases with their own sorting and root canvases are drawn as separate layers.
  bool drawsAsLayer() const { return isRootCanvas() || _overrideSorting; }
  RectTransform& rectTransform();
  // Size of the canvas rectangle in UI units.
  Vector2 size();
  // Registration order with the UI system: ties of sortingOrder are drawn in this order.
  std::uint64_t registrationIndex() const { return _registrationIndex; }

  // Widest shape (width / height) a root canvas takes: on a wider screen it covers a centred
  // column of this shape, full height, and what is beside it shows through. 0 = no limit.
  float maxAspect() const { return _maxAspect; }
  void SetMaxAspect(float aspect);
  // The part of the screen (pixels) a root canvas covers, centred on the screen.
  Vector2 layoutScreenSize() const;

  // Fits a root canvas to the current screen and re-lays its children.
  void ApplyRootLayout();

 private:
  friend class EventSystem;
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  float _scaleFactor = 1.0f;
  float _referencePixelsPerUnit = 100.0f;
  float _maxAspect = 0.0f;
  std::uint64_t _registrationIndex = 0;
  // The object's RectTransform, looked up again only when its components change.
  RectTransform* _rect = nullptr;
  std::uint64_t _rectVersion = 0;

  // What the root placement and the root test were last worked out from: while none of it
  // changed, a still frame skips the parent walks.
  struct ChainKey {
    std::uint64_t hierarchy = 0;
    std::uint64_t rootTree = 0;
    std::uint64_t transforms = 0;
    bool operator==(const ChainKey&) const = default;
  };
  ChainKey ReadChainKey() const;
  bool RootTest(const ChainKey& key) const;
  Vector2 LayoutScreenSize(const Input& input) const;
  // Fits the canvas to the screen if it is a root one; false (and nothing done) otherwise.
  bool PlaceAsRoot(const Input& input);
  mutable ChainKey _rootTestKey;
  mutable bool _rootTestValid = false;
  mutable bool _isRoot = true;
  struct PlacementKey {
    ChainKey chain;
    int screenWidth = 0;
    int screenHeight = 0;
    float scale = 0.0f;
    bool operator==(const PlacementKey&) const = default;
  };
  PlacementKey _placementKey;
  bool _placementValid = false;
};

}  // namespace orvane::platform
