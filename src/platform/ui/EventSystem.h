#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Runtime.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiDrawItem.h"

namespace orvane::platform {

class Canvas;
class CanvasGroup;
class Input;
class Graphic;
class RectMask;
class RectTransform;
class GameObject;
class Selectable;

// Layout and look work the UI has done since the runtime started, in units of one element
// each: what a frame costs shows in how far they move over it (a still frame moves none).
struct UiWork {
  std::uint64_t elementsPlaced = 0;    // an element put at its place in its parent
  std::uint64_t rectsWorkedOut = 0;    // a rectangle's size worked out from its parent's
  std::uint64_t canvasesPlaced = 0;    // a root canvas fitted to the screen
  std::uint64_t scrollChecks = 0;      // a scrolling list's content checked against its view
  std::uint64_t controlsTinted = 0;    // a control's tint worked out again
  bool operator==(const UiWork&) const = default;
};

// The UI service (runtime.Get<EventSystem>(), created by the first canvas). Each frame, after
// the updates, it lays out every canvas and turns this frame's touches into pointer events:
//   - hit test: canvases from the top sort order down, within a canvas the graphics drawn last
//     first; only drawn graphics with raycastTarget under groups that block raycasts count;
//   - press goes to the first object from the hit upwards with a press handler (or, failing
//     that, a tap handler); release goes to that same object;
//   - a tap is delivered when the release hits the same tap handler object that took the press
//     and no drag took the pointer away; a drag begins once the pointer moved dragThreshold
//     pixels from the press, on the first object upwards with a drag handler.
// After the late updates it lays out again, so the front end draws the final layout.
class EventSystem : public FrameSystem {
 public:
  explicit EventSystem(Runtime& runtime);

  void Tick() override;
  void LateTick() override;

  bool enabled() const { return _enabled; }
  // While disabled no pointer reaches the UI (presses in progress end as canceled).
  void SetEnabled(bool enabled);
  float dragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

  // Canvases register themselves when they wake and leave when destroyed.
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  std::vector<Canvas*> canvases() const;
  // Canvas layers in draw order, bottom first: root canvases and nested ones with their own
  // sorting, active in the hierarchy, by sortingOrder then registration order.
  std::vector<Canvas*> layers() const;

  // Fits root canvases to the screen, lays out a canvas the first time it is active, and
  // re-lays the elements marked since the last pass (those in a hidden canvas when it shows).
  // Setters lay out what they change at once; with nothing changed since, a pass returns at once.
  void UpdateLayout();
  // An element whose place may be stale: it moved to another parent, or it or its parent's
  // RectTransform just arrived. It and everything below it are laid out in the next pass.
  void MarkLayoutDirty(RectTransform& element);
  // Every drawn graphic, back to front, with what the front end needs to draw it.
  std::vector<UiDrawItem> CollectDrawList() const;

  // Topmost object under the screen point that takes pointer hits, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  // Every hit, topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
  bool IsPointerOverUi(int pointerId) const;
  bool IsPointerOverUi() const;

  // A graphic that can take a pointer hit, front to back, with the masks that clip it
  // (outermost first).
  struct HitCandidate {
    Graphic* graphic = nullptr;
    std::vector<RectMask*> masks;
  };

  // Objects that would take a press / a tap / a drag started on `hit`.
  static GameObject* FindPressTarget(GameObject* hit);
  static GameObject* FindTapTarget(GameObject* hit);
  static GameObject* FindDragTarget(GameObject* hit);

  // Enabled controls, re-tinted after a frame in which the make-up of the object trees changed
  // (a group switched, added or removed, a graphic replaced, a reparent); a still frame leaves
  // them alone.
  void RegisterSelectable(Selectable& control);
  void UnregisterSelectable(Selectable& control);

  UiWork& work() { return _work; }
  const UiWork& work() const { return _work; }

  // The selected control (a focused text field); selecting another deselects the first.
  GameObject* selected() const { return _selected.Get(); }
  void SetSelected(GameObject* object);

 private:
  struct PointerState {
    PointerEvent event;
    ObjectRef<GameObject> press;
    ObjectRef<GameObject> drag;
  };

  // Topmost first; only the first when firstOnly.
  std::vector<GameObject*> Hits(Vector2 screenPoint, bool firstOnly) const;
  // The hit candidates of one layer.
  const std::vector<HitCandidate>& HitCandidates(Canvas& layer) const;
  void ProcessPointers();
  void Begin(PointerState& state);
  void Move(PointerState& state);
  void End(PointerState& state, bool canceled);
  void Refresh(PointerState& state, GameObject* hit);
  void PruneCanvases();
  void RefreshTints();
  // layers(), kept while the tree's make-up stands.
  const std::vector<Canvas*>& Layers() const;
  mutable std::vector<Canvas*> _layers;
  mutable std::uint64_t _layersHierarchy = 0;
  mutable std::uint64_t _layersActivity = 0;
  mutable bool _layersValid = false;
  // What the last whole layout pass saw: with no change to the trees, to the canvases' chains
  // (they are watched for layout) or to the screen since, and nothing marked, another pass
  // would do nothing.
  struct PassKey {
    std::uint64_t hierarchy = 0;
    std::uint64_t activity = 0;
    std::uint64_t layout = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool operator==(const PassKey&) const = default;
  };
  PassKey ReadPassKey(const Input& input) const;
  PassKey _passKey;
  bool _passValid = false;

  Runtime& _runtime;
  std::vector<ObjectRef<Canvas>> _canvases;
  std::vector<ObjectRef<RectTransform>> _dirtyLayout;
  std::vector<ObjectRef<RectTransform>> _parkedLayout;  // marked while their canvas is hidden
  std::uint64_t _parkedActivity = 0;
  std::vector<ObjectRef<Selectable>> _selectables;
  UiWork _work;
  std::uint64_t _tintedActivity = 0;
  std::uint64_t _tintedHierarchy = 0;
  // What one layer draws, in walk order, kept until the layer's tree changes: each object the
  // walk enters (parent first) with the groups, masks and graphics it adds. Each frame reads
  // only what can change without a tree change: transforms, colours, alpha, clip rectangles.
  struct DrawNode {
    GameObject* object = nullptr;
    std::uint32_t parent = 0;  // index of the parent's node; kNoParent for the layer root
    Canvas* canvas = nullptr;  // the nearest canvas at or above, within the layer
    bool resetGroups = false;  // an enabled group here ignores the groups above
    std::uint32_t groupsEnd = 0, masksEnd = 0, graphicsEnd = 0;  // ends of its spans (begins: previous node's)
  };
  static constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
  struct DrawProgram {
    std::vector<DrawNode> nodes;
    std::vector<CanvasGroup*> groups;
    std::vector<RectMask*> masks;
    std::vector<Graphic*> graphics;
    std::vector<RectTransform*> graphicRects;
  };
  // Per frame, per node: what the walk hands down.
  struct DrawFrame {
    glm::mat4 toWorld;
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
  };
  // One layer's caches of its tree's make-up (hit candidates, draw program), dropped together
  // when its root or the root's tree changes; kept per canvas, so a layer coming or going
  // leaves the others' caches standing.
  struct LayerCache {
    std::vector<HitCandidate> candidates;
    DrawProgram draw;
    std::uint64_t canvas = 0;          // the layer's registration index
    std::uint64_t root = 0;            // instance id of its tree's root
    std::uint64_t rootGeneration = 0;  // that root's tree generation when collected
    bool hitsValid = false;
    bool drawValid = false;
  };
  // The cache of the layer, emptied if stale.
  LayerCache& CacheFor(const Canvas& layer) const;
  static void BuildDrawProgram(Canvas& layer, DrawProgram& program);
  static void RecordDraws(GameObject& object, bool isLayerRoot, std::uint32_t parent, Canvas* canvas,
                          DrawProgram& program);
  void AppendDraws(Canvas& layer, const DrawProgram& program, std::vector<UiDrawItem>& out) const;
  mutable std::vector<std::unique_ptr<LayerCache>> _layerCaches;
  mutable std::uint64_t _layerCachesHierarchy = 0;
  mutable std::vector<DrawFrame> _drawFrames;
  mutable std::size_t _lastDrawCount = 0;
  std::uint64_t _nextRegistration = 0;
  std::map<int, PointerState> _pointers;
  ObjectRef<GameObject> _selected;
  float _dragThreshold = 10.0f;
  bool _enabled = true;
  bool _selecting = false;
};

}  // namespace orvane::platform
