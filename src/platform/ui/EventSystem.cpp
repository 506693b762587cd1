/*
 * Lays out, lists for drawing and hit-tests the UI layers, and turns touches into press, drag,
 * release and tap calls. Tick lays out before it handles pointers, so raycasts meet current
 * positions; LateTick refreshes tints and lays out again. Layers sorts the active canvases that
 * draw as layers; the draw list walks that order forwards and raycasts walk it backwards. Both
 * work from per-layer caches that hold the make-up of a tree, while positions, clips and colours
 * are read on use. A pointer's hit is turned into targets by climbing its parents to the nearest
 * handler.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerDragHandler.h"
#include "platform/ui/IPointerPressHandler.h"
#include "platform/ui/IPointerReleaseHandler.h"
#include "platform/ui/IPointerTapHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace orvane::platform {

namespace {

// Climbs from the object through its parents and returns the first one with a live, enabled
// component that implements I, so a hit on a label can reach the button around it. Null gives
// null, so the result of a missed raycast can be passed straight in.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->IsDestroyMarked() && c->isActiveAndEnabled() && c->As<I>()) return o;
    }
  }
  return nullptr;
}

// Delivers to every live, enabled component of the object that implements I. The list is
// taken first: a handler may add or destroy components.
template <class I, class Fn>
void Send(GameObject* target, Fn fn) {
  if (!target || target->IsDestroyed()) return;
  std::vector<ObjectRef<Component>> receivers;
  for (Component* c : target->GetComponents<Component>()) {
    if (c->As<I>()) receivers.push_back(c->SelfRef());
  }
  for (const auto& ref : receivers) {
    // An earlier receiver in this same delivery may have destroyed or disabled this one, so it is
    // looked up and checked again right before its call.
    Component* c = ref.Get();
    if (c && c->isActiveAndEnabled()) fn(*c->As<I>());
  }
}

// What an object inherits on the way down a layer's tree. The hit walk passes it by value, so one
// child's groups and masks do not leak into its siblings. The clip rectangle counts only while
// clipped is true.
struct VisitState {
  Canvas* canvas = nullptr;
  float alpha = 1.0f;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

// The object's live components that are a T, in order (GetComponents without the list).
template <class T, class Fn>
void ForEachLive(const GameObject& object, Fn fn) {
  for (const auto& c : object.components()) {
    if (c->IsDestroyMarked()) continue;
    if (T* t = c->template As<T>()) fn(*t);
  }
}

// Takes in what the object adds to the state of everything below it (its canvas, groups and
// masks; the masks also go to maskChain when given). False when the object is not drawn in
// this layer.
bool Enter(GameObject& object, bool isLayerRoot, VisitState& state, std::vector<RectMask*>* maskChain = nullptr) {
  if (object.IsDestroyed() || !object.activeSelf()) return false;
  // One look at the components finds the canvas and tells whether groups or masks need a second;
  // the three classes are final, so the exact type answers what a cast would (most UI objects
  // have none of them, and whole hidden menus are walked like this).
  Canvas* canvas = nullptr;
  bool groups = false;
  bool masks = false;
  for (const auto& c : object.components()) {
    if (c->IsDestroyMarked()) continue;
    if (canvas == nullptr && c->IsExactly<Canvas>()) canvas = static_cast<Canvas*>(c.get());
    groups = groups || c->IsExactly<CanvasGroup>();
    masks = masks || c->IsExactly<RectMask>();
  }
  if (canvas != nullptr) {
    if (!isLayerRoot && canvas->overrideSorting()) return false;  // drawn as its own layer
    state.canvas = canvas;
  }
  if (groups) {
    bool ignoreParents = false;
    ForEachLive<CanvasGroup>(object, [&](CanvasGroup& g) { ignoreParents = ignoreParents || (g.enabled() && g.ignoreParentGroups()); });
    // Settled before any group is multiplied in, so only what came from above is wiped: a parent
    // alpha of 0.5 and an own group of 0.8 give 0.8, not 0.4. One enabled group that ignores its
    // parents is enough for the whole object.
    if (ignoreParents) {
      state.alpha = 1.0f;
      state.blocks = true;
    }
    ForEachLive<CanvasGroup>(object, [&](CanvasGroup& g) {
      if (!g.enabled()) return;
      state.alpha *= g.alpha();
      state.blocks = state.blocks && g.blocksRaycasts();
    });
  }
  if (masks) {
    ForEachLive<RectMask>(object, [&](RectMask& mask) {
      if (!mask.enabled()) return;
      if (maskChain) maskChain->push_back(&mask);
      const Rect r = mask.clipRect();
      // The first mask sets the clip and later ones are intersected with it; clipped tells the two
      // cases apart.
      state.clip = state.clipped ? state.clip.Intersect(r) : r;
      state.clipped = true;
    });
  }
  return true;
}

bool Draws(const VisitState& state) { return state.canvas && state.canvas->enabled(); }

// The state a layer starts from. Group alpha and raycast blocking come from the parents, but no
// clip does, so masks above a nested layer do not cut it. The canvas stays null until the walk
// enters the layer's own object.
VisitState LayerState(const Canvas& layer) {
  VisitState state;
  if (GameObject* parent = layer.gameObject().parent()) {
    // A sorting override still sits inside its parents' groups.
    state.alpha = CanvasGroup::AlphaOf(*parent);
    state.blocks = CanvasGroup::BlocksRaycastsOf(*parent);
  }
  return state;
}

// Front to back (the reverse of the draw order): children last to first, then the object's own graphics
// last to first. Collects every graphic that can take a hit, with the masks that clip it.
void CollectHitCandidates(GameObject& object, VisitState state, bool isLayerRoot, std::vector<RectMask*>& masks,
                          std::vector<EventSystem::HitCandidate>& out) {
  // The mask list is shared by the whole walk and used as a stack. Cutting it back to this size on
  // the way out makes an object's masks clip its own subtree but not its siblings.
  const std::size_t outerMasks = masks.size();
  if (Enter(object, isLayerRoot, state, &masks)) {
    const auto& children = object.children();
    for (std::size_t i = children.size(); i-- > 0;) CollectHitCandidates(*children[i], state, false, masks, out);
    if (Draws(state) && state.blocks) {
      const auto& components = object.components();
      for (std::size_t i = components.size(); i-- > 0;) {
        Component& c = *components[i];
        if (c.IsDestroyMarked()) continue;
        Graphic* g = c.As<Graphic>();
        // The candidate gets a copy of the mask list instead of a finished clip rectangle, because
        // candidates are cached while the masks can still move.
        if (g && g->enabled() && g->raycastTarget()) out.push_back({g, masks});
      }
    }
  }
  masks.resize(outerMasks);
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) {}

// ---- canvases --------------------------------------------------------------------------------

void EventSystem::RegisterCanvas(Canvas& canvas) {
  // Registering twice does nothing, so the canvas keeps its first index and its place among
  // equals.
  for (const auto& ref : _canvases) {
    if (ref.Get() == &canvas) return;
  }
  // Indices only grow. They break ties between equal sorting orders and name the layer's cache, so
  // a canvas that leaves and registers again gets a new index and a new cache.
  canvas._registrationIndex = ++_nextRegistration;
  _runtime.NoteActivityChange();
  _canvases.push_back(canvas.RefAs<Canvas>());
}

void EventSystem::UnregisterCanvas(Canvas& canvas) {
  _runtime.NoteActivityChange();
  // The cache holds plain pointers into the layer's tree, so it goes together with the
  // registration. This must run while the canvas still has the index it was registered under.
  std::erase_if(_layerCaches, [&](const auto& cache) { return cache->canvas == canvas.registrationIndex(); });
  std::erase_if(_canvases, [&](const ObjectRef<Canvas>& ref) { return !ref.IsAlive() || ref.Get() == &canvas; });
}

void EventSystem::PruneCanvases() {
  std::erase_if(_canvases, [](const ObjectRef<Canvas>& ref) { return !ref.IsAlive(); });
}

std::vector<Canvas*> EventSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : _canvases) {
    if (Canvas* c = ref.Get()) out.push_back(c);
  }
  return out;
}

// Hands out a copy, because the cached list is rewritten in place at the next rebuild.
std::vector<Canvas*> EventSystem::layers() const { return Layers(); }

const std::vector<Canvas*>& EventSystem::Layers() const {
  // Activity, sorting, registration and root changes all move one of the two generations.
  if (_layersValid && _layersHierarchy == _runtime.hierarchyGeneration() &&
      _layersActivity == _runtime.activityGeneration()) {
    return _layers;
  }
  _layers.clear();
  for (const auto& ref : _canvases) {
    Canvas* c = ref.Get();
    if (c && c->gameObject().activeInHierarchy() && c->drawsAsLayer()) _layers.push_back(c);
  }
  // Lowest sorting order first, then earliest registered: order 0 with index 5 comes before order
  // 1 with index 2, and the later one is drawn on top.
  std::stable_sort(_layers.begin(), _layers.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->registrationIndex() < b->registrationIndex();
  });
  _layersHierarchy = _runtime.hierarchyGeneration();
  _layersActivity = _runtime.activityGeneration();
  _layersValid = true;
  return _layers;
}

// What a finished layout pass depended on. While these values stand and nothing is queued,
// UpdateLayout returns at once.
EventSystem::PassKey EventSystem::ReadPassKey(const Input& input) const {
  return PassKey{_runtime.hierarchyGeneration(), _runtime.activityGeneration(), _runtime.layoutChanges(),
                 input.screenWidth(), input.screenHeight()};
}

// Works in two stages: first root canvases that need placing, then elements queued by
// MarkLayoutDirty. Queued elements under a hidden root are parked, and return to the queue after
// the activity generation has moved.
void EventSystem::UpdateLayout() {
  const Input& input = _runtime.Get<Input>();
  if (_passValid && _dirtyLayout.empty() && ReadPassKey(input) == _passKey) return;
  bool gone = false;
  for (std::size_t i = 0; i < _canvases.size(); ++i) {
    Canvas* c = _canvases[i].Get();
    if (!c) {
      gone = true;
      continue;
    }
    if (!c->gameObject().activeInHierarchy() || !c->PlaceAsRoot(input)) continue;
    RectTransform& rt = c->rectTransform();
    // While this flag is set on a root's transform, a new placement does not lay it out here; its
    // changes have to come through the queue.
    if (rt._laidByPass) continue;
    rt.ApplyLayout();
    rt._laidByPass = true;
  }
  // Dead entries are removed only after the loop, since erasing inside it would shift the list
  // under the index.
  if (gone) PruneCanvases();
  // Marks of hidden canvases wait until something shows or hides again.
  if (!_parkedLayout.empty() && _parkedActivity != _runtime.activityGeneration()) {
    _dirtyLayout.insert(_dirtyLayout.end(), _parkedLayout.begin(), _parkedLayout.end());
    _parkedLayout.clear();
  }
  if (_dirtyLayout.empty()) {
    // Placing the roots may have moved the counters, so the key is read again even when no element
    // was due; otherwise the next call would not match it.
    _passKey = ReadPassKey(input);
    _passValid = true;
    return;
  }
  // Marked elements of active root canvases; one below another marked one is laid with it. The
  // pass never lays what is outside a canvas; what is in a hidden one is laid when it shows.
  std::vector<ObjectRef<RectTransform>> marked = std::move(_dirtyLayout);
  // A moved-from vector has no promised content, so it is emptied before new marks can be added to
  // it.
  _dirtyLayout.clear();
  std::vector<RectTransform*> due;
  std::vector<bool> parked(marked.size(), false);
  for (std::size_t i = 0; i < marked.size(); ++i) {
    RectTransform* rt = marked[i].Get();
    if (!rt) continue;
    bool covered = false;
    // Each canvas met on the climb replaces the last one, so this ends as the outermost canvas,
    // whose activity decides between laying out and parking.
    const Canvas* root = rt->gameObject().GetComponent<Canvas>();
    for (GameObject* o = rt->gameObject().parent(); o; o = o->parent()) {
      // Relies on the queued flags of all marked elements still being set, which is why they are
      // cleared in a separate loop below. With a panel and a label inside it both marked, only the
      // panel becomes due.
      if (auto* above = o->GetComponent<RectTransform>(); above && above->_layoutQueued) covered = true;
      if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    }
    if (root && !root->gameObject().activeInHierarchy()) {
      parked[i] = true;
    } else if (!covered && root) {
      due.push_back(rt);
    }
  }
  for (std::size_t i = 0; i < marked.size(); ++i) {
    RectTransform* rt = marked[i].Get();
    if (!rt) continue;
    if (parked[i]) {
      // A parked element keeps its queued flag, so marking it again while it is hidden does not
      // add a second entry.
      _parkedLayout.push_back(marked[i]);
    } else {
      // Cleared before any ApplyLayout runs, so an element marked again during the pass is queued
      // for the next one instead of being ignored.
      rt->_layoutQueued = false;
    }
  }
  _parkedActivity = _runtime.activityGeneration();
  for (RectTransform* rt : due) rt->ApplyLayout();
  // Read after the work: laying out wrote transforms.
  _passKey = ReadPassKey(input);
  _passValid = true;
}

void EventSystem::MarkLayoutDirty(RectTransform& element) {
  // The flag keeps an element from being queued twice, however often it is marked between passes.
  if (element._layoutQueued) return;
  element._layoutQueued = true;
  _dirtyLayout.push_back(element.RefAs<RectTransform>());
}

std::vector<UiDrawItem> EventSystem::CollectDrawList() const {
  std::vector<UiDrawItem> out;
  // The previous call's count serves as the size hint, which spares regrowing the list when the UI
  // stays about the same size.
  out.reserve(_lastDrawCount);
  const std::vector<Canvas*>& order = Layers();
  for (std::size_t slot = 0; slot < order.size(); ++slot) {
    LayerCache& cache = CacheFor(*order[slot]);
    if (!cache.drawValid) {
      BuildDrawProgram(*order[slot], cache.draw);
      cache.drawValid = true;
    }
    AppendDraws(*order[slot], cache.draw, out);
  }
  _lastDrawCount = out.size();
  return out;
}

// Back to front, parent before children: what the layer's tree holds that draws. Only the tree's
// make-up is taken here (objects entered, enabled groups, masks and graphics), so the program
// stands until that make-up changes.
void EventSystem::RecordDraws(GameObject& object, bool isLayerRoot, std::uint32_t parent, Canvas* canvas,
                 DrawProgram& program) {
  if (object.IsDestroyed() || !object.activeSelf()) return;
  if (auto* own = object.GetComponent<Canvas>()) {
    if (!isLayerRoot && own->overrideSorting()) return;  // drawn as its own layer
    canvas = own;
  }
  DrawNode node;
  node.object = &object;
  node.parent = parent;
  node.canvas = canvas;
  ForEachLive<CanvasGroup>(object, [&](CanvasGroup& g) {
    if (!g.enabled()) return;
    // Kept as a flag on the node, so AppendDraws can drop the inherited group state before it
    // multiplies in any of the node's own groups.
    node.resetGroups = node.resetGroups || g.ignoreParentGroups();
    program.groups.push_back(&g);
  });
  ForEachLive<RectMask>(object, [&](RectMask& mask) {
    if (mask.enabled()) program.masks.push_back(&mask);
  });
  ForEachLive<Graphic>(object, [&](Graphic& g) {
    if (!g.enabled()) return;
    program.graphics.push_back(&g);
    program.graphicRects.push_back(&g.rectTransform());
  });
  // The lists are shared by all nodes, and a node owns the entries from the previous node's end up
  // to its own. If one node ends at 2 and the next at 5, the second owns entries 2, 3 and 4.
  node.groupsEnd = static_cast<std::uint32_t>(program.groups.size());
  node.masksEnd = static_cast<std::uint32_t>(program.masks.size());
  node.graphicsEnd = static_cast<std::uint32_t>(program.graphics.size());
  const auto index = static_cast<std::uint32_t>(program.nodes.size());
  // Added before the children are visited, so a parent's index is lower than its children's.
  // AppendDraws needs that to find the parent's frame already worked out.
  program.nodes.push_back(node);
  for (std::size_t i = 0; i < object.children().size(); ++i) {
    RecordDraws(*object.children()[i], false, index, canvas, program);
  }
}

void EventSystem::BuildDrawProgram(Canvas& layer, DrawProgram& program) {
  // Clearing keeps the capacity, so a rebuild of about the same size need not allocate again.
  program.nodes.clear();
  program.groups.clear();
  program.masks.clear();
  program.graphics.clear();
  program.graphicRects.clear();
  RecordDraws(layer.gameObject(), true, kNoParent, nullptr, program);
}

// Each object's matrix is its parent's times its own, handed down the program instead of being
// rebuilt from the root for every graphic.
void EventSystem::AppendDraws(Canvas& layer, const DrawProgram& program, std::vector<UiDrawItem>& out) const {
  GameObject* above = layer.gameObject().parent();
  const glm::mat4 aboveToWorld = above ? above->transform().localToWorldMatrix() : glm::mat4(1.0f);
  const VisitState base = LayerState(layer);
  // These frames are scratch space reused by each layer and may hold old values. Both branches
  // below therefore write the matrix, alpha, blocking and clip fields before anything reads them.
  _drawFrames.resize(program.nodes.size());
  // One cursor for each shared list. They only move forward, so the nodes must be taken in
  // recorded order and each must use up its own entries.
  std::uint32_t group = 0, mask = 0, graphic = 0;
  for (std::size_t i = 0; i < program.nodes.size(); ++i) {
    const DrawNode& node = program.nodes[i];
    DrawFrame& frame = _drawFrames[i];
    const glm::mat4 local = node.object->transform().localMatrix();
    if (node.parent == kNoParent) {
      frame.toWorld = above ? aboveToWorld * local : local;
      frame.alpha = base.alpha;
      frame.blocks = base.blocks;
      frame.clipped = base.clipped;
      frame.clip = base.clip;
    } else {
      const DrawFrame& up = _drawFrames[node.parent];
      frame.toWorld = up.toWorld * local;
      frame.alpha = up.alpha;
      frame.blocks = up.blocks;
      frame.clipped = up.clipped;
      frame.clip = up.clip;
    }
    // Same order as in Enter: the inherited state is wiped first and the object's own groups are
    // applied after it.
    if (node.resetGroups) {
      frame.alpha = 1.0f;
      frame.blocks = true;
    }
    for (; group < node.groupsEnd; ++group) {
      const CanvasGroup& g = *program.groups[group];
      frame.alpha *= g.alpha();
      frame.blocks = frame.blocks && g.blocksRaycasts();
    }
    for (; mask < node.masksEnd; ++mask) {
      const Rect r = program.masks[mask]->clipRect();
      frame.clip = frame.clipped ? frame.clip.Intersect(r) : r;
      frame.clipped = true;
    }
    if (graphic == node.graphicsEnd) continue;
    if (!node.canvas || !node.canvas->enabled()) {
      // Nothing is drawn without an enabled canvas, but the cursor must still step over these
      // graphics, or the next node would draw them with its own matrix and clip.
      graphic = node.graphicsEnd;
      continue;
    }
    for (; graphic < node.graphicsEnd; ++graphic) {
      const Graphic& g = *program.graphics[graphic];
      UiDrawItem& item = out.emplace_back();
      item.graphic = program.graphics[graphic];
      item.layer = &layer;
      const Color c = g.color();
      const Color tint = g.tint();
      // Group alpha touches only the alpha channel: a colour alpha of 0.8, a tint alpha of 0.5 and
      // groups at 0.5 give 0.2.
      item.color = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * frame.alpha};
      item.corners = program.graphicRects[graphic]->GetWorldCorners(frame.toWorld);
      item.clipped = frame.clipped;
      item.clip = frame.clip;
      item.blocksRaycasts = frame.blocks;
    }
  }
}

// ---- hit testing -----------------------------------------------------------------------------

EventSystem::LayerCache& EventSystem::CacheFor(const Canvas& layer) const {
  // What a layer holds changes only with the make-up of its tree; where things are and how they
  // look is read each time. Each layer keeps its caches until its own tree changes.
  const GameObject* root = &layer.gameObject();
  while (root->parent()) root = root->parent();
  // A move of the runtime's hierarchy generation marks the lists of all cached layers stale at
  // once. The tree generation checked further down does so for this layer alone.
  if (_layerCachesHierarchy != _runtime.hierarchyGeneration()) {
    for (auto& cache : _layerCaches) cache->hitsValid = cache->drawValid = false;
    _layerCachesHierarchy = _runtime.hierarchyGeneration();
  }
  LayerCache* cache = nullptr;
  for (auto& c : _layerCaches) {
    // Matched by registration index and not by address, since a new canvas could be given the
    // address of a destroyed one.
    if (c->canvas == layer.registrationIndex()) cache = c.get();
  }
  if (cache == nullptr) {
    // Entries are held through unique_ptr, so a reference returned earlier stays good when the
    // vector grows.
    cache = _layerCaches.emplace_back(std::make_unique<LayerCache>()).get();
    cache->canvas = layer.registrationIndex();
  }
  // The root's id is compared as well, because a layer moved under another root could meet the
  // same generation number there.
  if (cache->root != root->instanceId() || cache->rootGeneration != root->treeGeneration()) {
    cache->hitsValid = cache->drawValid = false;
    cache->root = root->instanceId();
    cache->rootGeneration = root->treeGeneration();
  }
  return *cache;
}

// Returns the cached list itself, front to back. The reference is good only until the layer's
// cache is rebuilt or dropped.
const std::vector<EventSystem::HitCandidate>& EventSystem::HitCandidates(Canvas& layer) const {
  LayerCache& cache = CacheFor(layer);
  if (!cache.hitsValid) {
    cache.candidates.clear();
    std::vector<RectMask*> masks;
    CollectHitCandidates(layer.gameObject(), LayerState(layer), true, masks, cache.candidates);
    cache.hitsValid = true;
  }
  return cache.candidates;
}

std::vector<GameObject*> EventSystem::Hits(Vector2 p, bool firstOnly) const {
  std::vector<GameObject*> hits;
  const std::vector<Canvas*>& order = Layers();
  // Topmost layer first. The candidates within a layer are already front to back, so the first
  // match is the frontmost one and firstOnly can stop there.
  for (std::size_t slot = order.size(); slot-- > 0;) {
    for (const HitCandidate& candidate : HitCandidates(*order[slot])) {
      if (!candidate.masks.empty()) {
        // The clip as the walk builds it: outermost mask first, each inner one intersected.
        Rect clip = candidate.masks.front()->clipRect();
        for (std::size_t i = 1; i < candidate.masks.size(); ++i) clip = clip.Intersect(candidate.masks[i]->clipRect());
        if (!clip.Contains(p)) continue;
      }
      if (!candidate.graphic->HitTest(p)) continue;
      // Added once for each graphic that is hit, so an object with two graphics under the point
      // appears twice.
      hits.push_back(&candidate.graphic->gameObject());
      if (firstOnly) return hits;
    }
  }
  return hits;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const { return Hits(p, false); }

GameObject* EventSystem::Raycast(Vector2 p) const {
  const auto hits = Hits(p, true);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  for (const Touch& t : _runtime.Get<Input>().touches()) {
    // An id that is not among the current touches counts as not over the UI.
    if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
  }
  return false;
}

bool EventSystem::IsPointerOverUi() const {
  for (const Touch& t : _runtime.Get<Input>().touches()) {
    if (Raycast(t.position)) return true;
  }
  return false;
}

GameObject* EventSystem::FindPressTarget(GameObject* hit) {
  // A press handler anywhere up the chain wins, even over a nearer object that only takes taps.
  // The fallback lets an object with only a tap handler own the press, which End requires before
  // it sends a tap.
  if (GameObject* press = FindHandler<IPointerPressHandler>(hit)) return press;
  return FindHandler<IPointerTapHandler>(hit);
}

GameObject* EventSystem::FindTapTarget(GameObject* hit) { return FindHandler<IPointerTapHandler>(hit); }

GameObject* EventSystem::FindDragTarget(GameObject* hit) { return FindHandler<IPointerDragHandler>(hit); }

// ---- selection -------------------------------------------------------------------------------

void EventSystem::SetSelected(GameObject* object) {
  // OnSelect and OnDeselect may call back into here. Such a nested call is dropped, not queued, so
  // the selection being made stands.
  if (_selecting) return;
  GameObject* old = _selected.Get();
  if (old == object) return;
  _selecting = true;
  // Stored before the callbacks run, so code called from them already sees the new selection.
  _selected = object ? object->Ref() : ObjectRef<GameObject>();
  if (old) {
    for (Selectable* s : old->GetComponents<Selectable>()) {
      // Only controls that were marked as selected hear of the loss; one that was disabled when
      // its object was selected gets no OnDeselect.
      if (!s->_selected) continue;
      s->_selected = false;
      s->OnDeselect();
      s->ApplyTint();
    }
  }
  if (object) {
    for (Selectable* s : object->GetComponents<Selectable>()) {
      if (!s->isActiveAndEnabled()) continue;
      s->_selected = true;
      s->OnSelect();
      s->ApplyTint();
    }
  }
  _selecting = false;
}

// ---- pointers --------------------------------------------------------------------------------

void EventSystem::Tick() {
  UpdateLayout();
  ProcessPointers();
}

void EventSystem::LateTick() {
  RefreshTints();
  UpdateLayout();
}

void EventSystem::RegisterSelectable(Selectable& control) {
  for (const auto& ref : _selectables) {
    if (ref.Get() == &control) return;
  }
  _selectables.push_back(control.RefAs<Selectable>());
}

void EventSystem::UnregisterSelectable(Selectable& control) {
  // Entries of destroyed controls are swept out on the same occasion.
  std::erase_if(_selectables, [&](const ObjectRef<Selectable>& ref) { return !ref.IsAlive() || ref.Get() == &control; });
}

void EventSystem::RefreshTints() {
  if (_tintedActivity == _runtime.activityGeneration() && _tintedHierarchy == _runtime.hierarchyGeneration()) return;
  // Noted before the loop, so a change caused by ApplyTint itself is seen by the next call and not
  // taken as already handled.
  _tintedActivity = _runtime.activityGeneration();
  _tintedHierarchy = _runtime.hierarchyGeneration();
  for (std::size_t i = 0; i < _selectables.size(); ++i) {
    Selectable* control = _selectables[i].Get();
    if (control != nullptr && control->TintStale()) control->ApplyTint();
  }
}

// Only sets the flag; presses still open are canceled by the next ProcessPointers.
void EventSystem::SetEnabled(bool enabled) { _enabled = enabled; }

// Brings the event in line with the stored references before it is sent. A target destroyed in the
// meantime shows up as null.
void EventSystem::Refresh(PointerState& state, GameObject* hit) {
  state.event.hit = hit;
  state.event.pressTarget = state.press.Get();
  state.event.dragTarget = state.drag.Get();
}

void EventSystem::ProcessPointers() {
  if (!_enabled) {
    // Presses in progress when the UI was switched off end as canceled.
    while (!_pointers.empty()) {
      // The state is taken out of the map before End runs handlers, so no reference or iterator
      // into the map is held while they work.
      PointerState ending = std::move(_pointers.begin()->second);
      _pointers.erase(_pointers.begin());
      End(ending, true);
    }
    return;
  }
  // Held by value, so the list stays the same for the whole pass, whatever the handlers do.
  const std::vector<Touch> touches = _runtime.Get<Input>().touches();
  for (const Touch& touch : touches) {
    auto found = _pointers.find(touch.fingerId);
    // A touch without a stored state is treated as new even if its Began was missed. A Began for
    // an id that is still tracked first ends the old press as canceled.
    if (touch.phase == TouchPhase::Began || found == _pointers.end()) {
      if (found != _pointers.end()) {
        End(found->second, true);
        _pointers.erase(found);
      }
      // An untracked touch that is already over starts nothing, so no press is sent for it.
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
      PointerState state;
      state.event.pointerId = touch.fingerId;
      state.event.position = touch.position;
      state.event.pressPosition = touch.position;
      Begin(state);
      _pointers[touch.fingerId] = std::move(state);
      continue;
    }
    PointerState& state = found->second;
    // Must come before the position is overwritten: from x 100 to x 104 the delta is 4, and in the
    // other order it would be 0.
    state.event.delta = touch.position - state.event.position;
    state.event.position = touch.position;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      PointerState ending = std::move(state);
      _pointers.erase(found);
      End(ending, touch.phase == TouchPhase::Canceled);
    } else {
      // Taken out for the duration of the handlers, as with an ending pointer, then put back under
      // the same finger id.
      PointerState moving = std::move(state);
      _pointers.erase(found);
      Move(moving);
      _pointers[touch.fingerId] = std::move(moving);
    }
  }
  // Pointers the input no longer reports (should not happen) end as canceled.
  for (auto it = _pointers.begin(); it != _pointers.end();) {
    const int id = it->first;
    const bool reported = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (reported) {
      ++it;
      continue;
    }
    PointerState ending = std::move(it->second);
    it = _pointers.erase(it);
    End(ending, true);
  }
}

void EventSystem::Begin(PointerState& state) {
  GameObject* hit = Raycast(state.event.position);
  // Pressing anything but the selected control deselects it (a text field ends its edit).
  GameObject* selectable = FindHandler<Selectable>(hit);
  // A press on empty space finds no control and clears the selection too. Nothing is selected
  // here; this only takes the old selection away.
  if (selectable != selected()) SetSelected(nullptr);

  GameObject* press = FindPressTarget(hit);
  GameObject* drag = FindDragTarget(hit);
  state.press = press ? press->Ref() : ObjectRef<GameObject>();
  state.drag = drag ? drag->Ref() : ObjectRef<GameObject>();
  state.event.eligibleForTap = true;
  state.event.dragging = false;
  Refresh(state, hit);
  // Handlers get a copy, so all receivers of one call see the same event even if the state
  // changes.
  const PointerEvent event = state.event;
  Send<IPointerPressHandler>(press, [&](IPointerPressHandler& h) { h.OnPointerPress(event); });
}

void EventSystem::Move(PointerState& state) {
  GameObject* drag = state.drag.Get();
  // Without a live drag target, movement changes nothing, and the pointer can still tap however
  // far it has travelled.
  if (!drag) return;
  if (!state.event.dragging) {
    const Vector2 moved = state.event.position - state.event.pressPosition;
    // Compared as squares, which saves the root. With a threshold of 10, a move of (6, 8) gives
    // 100 against 100, and the drag starts.
    if (glm::dot(moved, moved) < _dragThreshold * _dragThreshold) return;
    state.event.dragging = true;
    Refresh(state, Raycast(state.event.position));
    const PointerEvent begin = state.event;
    Send<IPointerDragHandler>(drag, [&](IPointerDragHandler& h) { h.OnDragBegin(begin); });
    // The drag takes the pointer from a different press target: it will not get its tap.
    GameObject* press = state.press.Get();
    // An object that takes both the press and the drag keeps its press and stays eligible for the
    // tap.
    if (press && press != drag) {
      state.event.eligibleForTap = false;
      const PointerEvent release = state.event;
      Send<IPointerReleaseHandler>(press, [&](IPointerReleaseHandler& h) { h.OnPointerRelease(release); });
      // The release has just been sent, so the reference is dropped to keep End from sending a
      // second one.
      state.press.Reset();
    }
  }
  // The move that starts a drag also falls through to here, so OnDragBegin is followed by OnDrag
  // in the same call. The target is checked again because the begin handler may have destroyed it.
  if (state.event.delta == Vector2(0.0f) || !state.drag.IsAlive()) return;
  // Keeps the hit found when the drag began, which saves a raycast for each move. The refresh is
  // for the targets, as the press may just have been dropped.
  Refresh(state, state.event.hit);
  const PointerEvent event = state.event;
  Send<IPointerDragHandler>(state.drag.Get(), [&](IPointerDragHandler& h) { h.OnDrag(event); });
}

// Sends the release first, then the tap, then the end of the drag. A canceled pointer has no hit
// and gets no tap, but its release and drag end are still sent, so handlers can undo what they
// began.
void EventSystem::End(PointerState& state, bool canceled) {
  GameObject* hit = canceled ? nullptr : Raycast(state.event.position);
  Refresh(state, hit);
  const PointerEvent event = state.event;
  GameObject* press = state.press.Get();
  Send<IPointerReleaseHandler>(press, [&](IPointerReleaseHandler& h) { h.OnPointerRelease(event); });
  // The release must land on the object that took the press: a finger that slides off a button
  // gives it a release but no tap. The liveness check is there because the release handler may
  // have destroyed the object.
  if (!canceled && press && state.event.eligibleForTap && state.press.IsAlive() && FindTapTarget(hit) == press) {
    Send<IPointerTapHandler>(press, [&](IPointerTapHandler& h) { h.OnPointerTap(event); });
  }
  if (state.event.dragging) {
    // Looked up again here, since the release or tap handler may have destroyed the drag target;
    // Send ignores null.
    Send<IPointerDragHandler>(state.drag.Get(), [&](IPointerDragHandler& h) { h.OnDragEnd(event); });
  }
}

}  // namespace orvane::platform
