/*
 * Fits root canvases to the screen and tells root from nested ones. Awake registers with the event
 * system, and layout changes go through ApplyRootLayout, which tries PlaceAsRoot and otherwise
 * lets the RectTransform lay itself out. Keys built from version counters let the root test and
 * the placement be skipped while nothing they depend on has moved.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  runtime().Get<EventSystem>().RegisterCanvas(*this);
  ApplyRootLayout();
}

void Canvas::OnEnable() { ApplyRootLayout(); }

void Canvas::OnDestroy() {
  // Find may return null, and then there is nothing to unregister from.
  if (auto* events = runtime().Find<EventSystem>()) events->UnregisterCanvas(*this);
}

void Canvas::SetScaleFactor(float factor) {
  // The negated comparison refuses NaN as well.
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    runtime().log().Warning("Canvas scale factor refused: " + std::to_string(factor));
    return;
  }
  if (factor == _scaleFactor) return;
  _scaleFactor = factor;
  ApplyRootLayout();
}

void Canvas::SetMaxAspect(float aspect) {
  const float value = aspect > 0.0f && std::isfinite(aspect) ? aspect : 0.0f;
  if (value == _maxAspect) return;
  _maxAspect = value;
  ApplyRootLayout();
}

Vector2 Canvas::layoutScreenSize() const { return LayoutScreenSize(runtime().Get<Input>()); }

Vector2 Canvas::LayoutScreenSize(const Input& input) const {
  const float w = static_cast<float>(input.screenWidth());
  const float h = static_cast<float>(input.screenHeight());
  // With a limit of 1.5, a 2000 x 1000 screen is covered only 1500 x 1000.
  if (_maxAspect > 0.0f && w > h * _maxAspect) return Vector2(h * _maxAspect, h);
  return Vector2(w, h);
}

// Transform versions only grow, so their sum along the parent chain moves with any write on it;
// the root's tree generation moves when a component comes or goes anywhere in the tree. The
// chain is watched, so the UI system also learns of writes on it without reading it.
Canvas::ChainKey Canvas::ReadChainKey() const {
  ChainKey key;
  key.hierarchy = runtime().hierarchyGeneration();
  const GameObject* o = &gameObject();
  for (;;) {
    o->WatchTransformForLayout();
    key.transforms += o->transform().version();
    if (!o->parent()) break;
    o = o->parent();
  }
  // The loop leaves `o` at the topmost object, whose tree generation covers the whole tree.
  key.rootTree = o->treeGeneration();
  return key;
}

bool Canvas::isRootCanvas() const { return RootTest(ReadChainKey()); }

bool Canvas::RootTest(const ChainKey& key) const {
  // The transform sum is left out on purpose: moving an object cannot change whether a Canvas sits
  // above it.
  if (_rootTestValid && key.hierarchy == _rootTestKey.hierarchy && key.rootTree == _rootTestKey.rootTree) {
    return _isRoot;
  }
  _isRoot = true;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) {
      _isRoot = false;
      break;
    }
  }
  _rootTestKey = key;
  _rootTestValid = true;
  return _isRoot;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    // No break here: the walk goes to the top so that the outermost Canvas wins.
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

RectTransform& Canvas::rectTransform() {
  const std::uint64_t version = gameObject().componentsVersion();
  if (_rect == nullptr || _rectVersion != version) {
    _rect = &RectTransform::Of(gameObject());
    // Read again after the lookup, in case the lookup itself changed the object's components.
    _rectVersion = gameObject().componentsVersion();
  }
  return *_rect;
}

Vector2 Canvas::size() { return rectTransform().size(); }

void Canvas::ApplyRootLayout() {
  if (PlaceAsRoot(runtime().Get<Input>())) return;
  // Forgets the old placement, so a canvas that becomes a root again is placed afresh.
  _placementValid = false;
  RectTransform& rt = rectTransform();
  rt._drivenByCanvas = false;
  rt.ApplyLayout();
}

bool Canvas::PlaceAsRoot(const Input& input) {
  RectTransform& rt = rectTransform();
  const ChainKey chain = ReadChainKey();
  if (!RootTest(chain)) return false;
  const Vector2 covered = LayoutScreenSize(input);
  const float w = covered.x;
  const float h = covered.y;
  const float s = _scaleFactor;
  const PlacementKey key{chain, input.screenWidth(), input.screenHeight(), s};
  if (_placementValid && key == _placementKey) {
    // The key does not hold the aspect limit, so a new limit reaches the size through this call. A
    // covered 1920 x 1080 at scale 2 is 960 x 540 units.
    rt.SetSizeDeltaAndPivotForCanvas(Vector2(w / s, h / s));
    return true;
  }

  ++runtime().Get<EventSystem>().work().canvasesPlaced;
  Transform& t = transform();
  // Uses the full screen, not the covered part, which keeps a narrowed canvas centred.
  const Vector3 center(static_cast<float>(input.screenWidth()) * 0.5f, static_cast<float>(input.screenHeight()) * 0.5f,
                       0.0f);
  // Writes only on a difference, since every write moves the versions that the keys are built
  // from.
  if (t.position() != center) t.SetPosition(center);
  if (t.rotation() != IdentityRotation()) t.SetRotation(IdentityRotation());
  Vector3 scale(s, s, s);
  if (Transform* parent = t.parent()) {
    const Vector3 ps = parent->lossyScale();
    // Cancels the parent's scale: factor 2 under a parent scaled by 4 gives a local 0.5. An axis
    // the parent scales to zero takes the plain factor, avoiding a division by zero.
    scale = Vector3(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s);
  }
  if (t.localScale() != scale) t.SetLocalScale(scale);
  rt.SetSizeDeltaAndPivotForCanvas(Vector2(w / s, h / s));
  // Read again: the writes above moved the versions the key sums.
  _placementKey = PlacementKey{ReadChainKey(), input.screenWidth(), input.screenHeight(), s};
  _placementValid = true;
  return true;
}

}  // namespace orvane::platform
