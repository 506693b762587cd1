/*
 * Owns the life cycle of objects and components and drives the frame. Objects made under
 * construction are held back until the outermost scope ends, then get Awake and OnEnable; Enable
 * queues Start, which FlushStarts runs before the next phase. Destroy only queues, and Sweep does
 * the deleting between phases. The component lists hold raw pointers that are nulled on removal
 * and squeezed out later in Sweep, so index loops and stored positions stay valid in between.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Template.h"

namespace orvane::platform {

namespace {
// Set by the constructor, Frame and Quit, so with several runtimes the code reached from a frame
// sees the one running it.
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : _options(std::move(options)),
      _routines(std::make_unique<RoutineScheduler>(*this)),
      _scenes(std::make_unique<SceneManager>(*this)) {
  g_current = this;
}

Runtime::~Runtime() {
  // Comes first so that scene objects are torn down while systems and services still exist.
  Quit();
  // Services go in reverse order of arrival: later ones may use earlier ones.
  _systems.clear();
  for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) {
    auto found = _services.find(*it);
    // A service going away may still look up the others: none answers with one already gone.
    _foundServices.clear();
    if (found != _services.end()) found->second.reset();
  }
  _foundServices.clear();
  _services.clear();
  if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

std::size_t Runtime::NextTypeSlot() {
  // One count for the whole process, not per runtime; atomic, so concurrent callers get different
  // slots.
  static std::atomic<std::size_t> next{0};
  return next++;
}

void Runtime::ReportMissingService(const char* name) {
  _log.Error(std::string("no service registered for ") + name);
  std::abort();
}

void Runtime::RemoveSystem(FrameSystem* system) { std::erase(_systems, system); }

// ---- objects ---------------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->_instanceId = ++_nextInstanceId;
  if (parent) {
    raw->_parent = parent;
    parent->_children.push_back(std::move(object));
  } else {
    AddRoot(std::move(object), _scenes->activeScene());
  }
  raw->NoteTreeChange();
  // Queued objects get their callbacks from EndConstruction, once the whole tree stands. A parent
  // that is still waiting makes its new child wait too.
  if (constructing() || (parent && parent->_awakePending)) {
    raw->_awakePending = true;
    _pendingAwake.push_back(raw->Ref());
  }
  return raw;
}

GameObject* Runtime::Instantiate(const Template& recipe, GameObject* parent) {
  ConstructionScope scope(*this);
  GameObject* object = CreateObject(recipe.name, parent);
  if (recipe.build) recipe.build(*object);
  return object;
}

GameObject* Runtime::Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                                 GameObject* parent) {
  ConstructionScope scope(*this);
  GameObject* object = CreateObject(recipe.name, parent);
  if (recipe.build) recipe.build(*object);
  // Set after build, so these values replace any position or rotation the recipe gave the root.
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  return object;
}

void Runtime::EndConstruction() {
  if (--_constructionDepth > 0) return;
  // Taken out of the member because an Awake below may instantiate more objects, which fill and
  // drain a list of their own.
  auto pending = std::move(_pendingAwake);
  _pendingAwake.clear();
  // All flags drop before the first Awake, since ActivateTree ignores objects that still carry
  // one.
  for (auto& ref : pending) {
    if (GameObject* o = ref.Get()) o->_awakePending = false;
  }
  for (auto& ref : pending) {
    GameObject* o = ref.Get();
    // An inactive object is passed over here; ActivateTree awakens its components when it is
    // switched on.
    if (!o || !o->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (!c._awakened && !c._destroyMarked) AwakeAndEnable(c);
      // The handle is tested first: after an Awake that destroyed the object, o must not be read.
      if (!ref.IsAlive() || !o->activeInHierarchy()) break;
    }
  }
}

void Runtime::Register(Component& component) {
  component._listIndex = _components.size();
  _components.push_back(&component);
  // _phases is a bit mask: 0b101 puts the component in lists 0 and 2. The stored positions let
  // Unregister find its slots without a search.
  for (unsigned phase = 0; phase < Component::PhaseCount; ++phase) {
    if (!(component._phases & (1u << phase))) continue;
    component._phaseIndex[phase] = _phaseLists[phase].size();
    _phaseLists[phase].push_back(&component);
  }
}

// Slots are nulled, not erased, because erasing would shift the positions other components have
// stored and the loops now running. The identity checks make a repeated call do nothing, so the
// dead counts stay right.
void Runtime::Unregister(Component& component) {
  if (component._listIndex < _components.size() && _components[component._listIndex] == &component) {
    _components[component._listIndex] = nullptr;
    ++_deadComponents;
  }
  for (unsigned phase = 0; phase < Component::PhaseCount; ++phase) {
    std::vector<Component*>& list = _phaseLists[phase];
    const std::size_t at = component._phaseIndex[phase];
    if (at < list.size() && list[at] == &component) {
      list[at] = nullptr;
      ++_deadInPhase[phase];
    }
  }
}

std::size_t Runtime::componentCount() const { return _components.size() - _deadComponents; }

void Runtime::AwakeAndEnable(Component& c) {
  if (c._awakened) return;
  // Set before the call, so a nested activation cannot run Awake twice.
  c._awakened = true;
  c.Awake();
  // Awake may have disabled the component or switched its object off; OnEnable then waits for a
  // later activation. It may also have led to Enable already, hence the last test.
  if (c._token->alive && c._enabled && c._gameObject->activeInHierarchy() && !c._enableCalled) Enable(c);
}

void Runtime::Enable(Component& c) {
  if (c._enableCalled) return;
  // This flag pairs the callbacks: OnEnable and OnDisable alternate however often Enable or
  // Disable is called.
  c._enableCalled = true;
  c.OnEnable();
  if (!c._started) QueueStart(c);
}

void Runtime::Disable(Component& c) {
  if (!c._enableCalled) return;
  c._enableCalled = false;
  c.OnDisable();
}

void Runtime::QueueStart(Component& c) {
  if (c._startQueued || c._started) return;
  c._startQueued = true;
  _startQueue.push_back(c.SelfRef());
}

void Runtime::FlushStarts() {
  // The size is read again each round, so components queued by a Start are started in this same
  // flush.
  for (std::size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = _startQueue[i].Get();
    if (!c) continue;
    // Cleared even if the component is skipped below, so that its next Enable can queue it again.
    c->_startQueued = false;
    if (c->_started || !c->_enableCalled) continue;  // a disabled one starts when first enabled
    c->_started = true;
    c->Start();
  }
  _startQueue.clear();
}

// Walks depth first, an object's own components before its children. Subtrees that are switched
// off themselves or still awaiting Awake are left alone.
void Runtime::ActivateTree(GameObject& object) {
  if (!object._activeSelf || object._awakePending) return;
  ObjectRef<GameObject> ref = object.Ref();
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (c._destroyMarked) continue;
    if (!c._awakened) {
      AwakeAndEnable(c);
    } else if (c._enabled) {
      Enable(c);
    }
    // A callback may have destroyed or deactivated the object, so the walk stops before touching
    // it further.
    if (!ref.IsAlive() || !object.activeInHierarchy()) return;
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) {
    ActivateTree(*object._children[i]);
    if (!ref.IsAlive() || !object.activeInHierarchy()) return;
  }
}

void Runtime::DeactivateTree(GameObject& object) {
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    Disable(c);
    // Routines are ended, not paused: reactivating the object does not bring them back.
    _routines->StopAll(c);
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) {
    GameObject& child = *object._children[i];
    // A child that was off by itself has nothing enabled to undo.
    if (child._activeSelf) DeactivateTree(child);
  }
}

void Runtime::Destroy(GameObject* object, double delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  if (delaySeconds <= 0) object->_destroyMarked = true;
  object->NoteTreeChange();
  // The deadline is in game time: a delay of 2.5 at time 10 falls due in the first Sweep at or
  // after 12.5. A negative delay counts as 0.
  _destroyQueue.push_back({object->Ref(), _time.timeAsDouble() + std::max(0.0, delaySeconds)});
}

void Runtime::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  component->_destroyMarked = true;
  component->_gameObject->NoteTreeChange();
  ++component->_gameObject->_componentsVersion;
  _componentDestroyQueue.push_back(component->SelfRef());
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  if (object->_parent) {
    _log.Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  if (object->_scene == &_scenes->persistentScene()) return;
  NoteActivityChange();
  std::unique_ptr<GameObject> owned = Detach(*object);
  AddRoot(std::move(owned), _scenes->persistentScene());
}

GameObject* Runtime::Find(std::string_view path) {
  if (GameObject* o = _scenes->activeScene().Find(path)) return o;
  return _scenes->persistentScene().Find(path);
}

// Hands ownership to the caller, who destroys the object by dropping the result. An object in no
// list gives back an empty pointer.
std::unique_ptr<GameObject> Runtime::Detach(GameObject& object) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (object._parent) {
    list = &object._parent->_children;
  } else if (object._scene) {
    list = &object._scene->_roots;
  }
  std::unique_ptr<GameObject> owned;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &object; });
    if (it != list->end()) {
      owned = std::move(*it);
      list->erase(it);
    }
  }
  object._parent = nullptr;
  object._scene = nullptr;
  return owned;
}

void Runtime::AddRoot(std::unique_ptr<GameObject> object, Scene& scene) {
  object->_parent = nullptr;
  object->_scene = &scene;
  scene._roots.push_back(std::move(object));
}

// Parents are told before their children, and OnDisable comes before OnDestroy. A component that
// never had Awake gets no OnDestroy.
void Runtime::CallDestroyCallbacks(GameObject& object) {
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    Disable(c);
    _routines->StopAll(c);
    if (c._awakened) c.OnDestroy();
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) CallDestroyCallbacks(*object._children[i]);
}

namespace {
// Clears the life tokens of the whole subtree while its memory still exists, so weak handles
// already read null when the destructors run.
void MarkDead(GameObject& object, Runtime& runtime, const std::function<void(Component&)>& unregister) {
  for (const auto& c : object.components()) {
    c->lifeToken()->alive = false;
    unregister(*c);
  }
  for (const auto& child : object.children()) MarkDead(*child, runtime, unregister);
  object.lifeToken()->alive = false;
}
}  // namespace

void Runtime::DestroyNow(GameObject& object) {
  if (!object.IsDestroyed() && !object._awakePending) {
    object._destroyMarked = true;
    ObjectRef<GameObject> ref = object.Ref();
    CallDestroyCallbacks(object);
    // A callback may have destroyed this very object; the reference is then dangling.
    if (!ref.IsAlive()) return;
  }
  // Still linked to its tree here: caches of that tree learn it is about to go.
  object.NoteTreeChange();
  MarkDead(object, *this, [this](Component& c) {
    // Stopped again here because an OnDestroy may have started a routine after the first stop.
    _routines->StopAll(c);
    Unregister(c);
  });
  std::unique_ptr<GameObject> owned = Detach(object);
  owned.reset();
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.IsDestroyed()) return;
  c._gameObject->NoteTreeChange();
  Disable(c);
  _routines->StopAll(c);
  if (c._awakened) c.OnDestroy();
  c._token->alive = false;
  Unregister(c);
  GameObject& object = *c._gameObject;
  ++object._componentsVersion;
  auto& list = object._components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

template <class Fn>
void Runtime::ForEachSystem(Fn fn) {
  // Each round goes over the systems as they stood when it began (one may come or go in it),
  // in a list kept per nesting depth so a frame allocates none.
  if (_systemRounds.size() <= _systemDepth) _systemRounds.emplace_back();
  std::vector<FrameSystem*>& round = _systemRounds[_systemDepth];
  round.assign(_systems.begin(), _systems.end());
  ++_systemDepth;
  for (FrameSystem* s : round) fn(*s);
  --_systemDepth;
}

void Runtime::Sweep() {
  // OnDestroy may destroy more, so rounds repeat until nothing is due, and chained destruction
  // ends within one sweep.
  for (;;) {
    const double now = _time.timeAsDouble();
    std::vector<ObjectRef<GameObject>> due;
    for (auto it = _destroyQueue.begin(); it != _destroyQueue.end();) {
      if (!it->object.IsAlive()) {
        it = _destroyQueue.erase(it);
      } else if (it->time <= now) {
        due.push_back(it->object);
        it = _destroyQueue.erase(it);
      } else {
        ++it;
      }
    }
    // Moved out because callbacks add to the queue while this round is being worked through.
    auto components = std::move(_componentDestroyQueue);
    _componentDestroyQueue.clear();
    if (due.empty() && components.empty()) break;
    for (auto& ref : components) {
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    }
    for (auto& ref : due) {
      if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
  }
  ForEachSystem([](FrameSystem& s) { s.AfterSweep(); });

  // Compacts only when more than 64 slots, and more than half, are dead: 65 of 129 qualifies, 65
  // of 130 does not. Survivors must be renumbered, or Unregister would miss their slots.
  if (_deadComponents > 64 && _deadComponents * 2 > _components.size()) {
    std::erase(_components, nullptr);
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_listIndex = i;
    _deadComponents = 0;
    _typeIndex.clear();
  }
  for (unsigned phase = 0; phase < Component::PhaseCount; ++phase) {
    std::vector<Component*>& list = _phaseLists[phase];
    if (_deadInPhase[phase] <= 64 || _deadInPhase[phase] * 2 <= list.size()) continue;
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->_phaseIndex[phase] = i;
    _deadInPhase[phase] = 0;
  }
}

template <class Fn>
void Runtime::ForEachComponent(Component::Phase phase, Fn fn) {
  // Components added during the phase wait for the next one (they have not started yet anyway).
  const std::vector<Component*>& list = _phaseLists[phase];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Null slots belong to components removed since the last compaction.
    if (c && c->_started && c->_enableCalled) fn(*c);
  }
}

// ---- the frame -------------------------------------------------------------------------------

void Runtime::Frame(double rawDelta) {
  // Queued main-thread work and a pending scene load come before the clock moves, so objects they
  // create are started in this frame.
  g_current = this;
  _mainThread.Drain();
  _scenes->PerformPendingLoad();
  _time.BeginFrame(rawDelta);
  FlushStarts();

  // May run no times or several per frame. Each step flushes and sweeps for itself, so what one
  // step destroys is gone before the next.
  while (_time.NextFixedStep()) {
    FlushStarts();
    ForEachComponent(Component::FixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
    const double h = _time.fixedDeltaTimeAsDouble();
    ForEachSystem([h](FrameSystem& s) { s.PhysicsStep(h); });
    _routines->OnFixedStep();
    _routines->ResumeFixedStepWaits();
    Sweep();
  }
  _time.EndFixedSteps();

  FlushStarts();
  ForEachComponent(Component::UpdatePhase, [](Component& c) { c.Update(); });
  // Waiting routines resume after every Update and before the systems tick.
  _routines->ResumeFrameWaits();
  ForEachSystem([](FrameSystem& s) { s.Tick(); });
  Sweep();

  FlushStarts();
  ForEachComponent(Component::LateUpdatePhase, [](Component& c) { c.LateUpdate(); });
  ForEachSystem([](FrameSystem& s) { s.LateTick(); });
  Sweep();
  // Components enabled during the late phase get Start now rather than next frame.
  FlushStarts();
}

// No sweep follows: what these routines destroy is removed by the first Sweep of the next frame.
void Runtime::EndFrame() { _routines->ResumeEndOfFrameWaits(); }

void Runtime::Quit() {
  if (_quitDone) return;
  // Set first, so a quitting handler that calls Quit again returns at once.
  _quitDone = true;
  g_current = this;
  applicationQuitting.Raise();
  _scenes->DestroyAll();
  _routines->StopEverything();
  // Teardown callbacks may have queued more work, which no later frame should find.
  _destroyQueue.clear();
  _componentDestroyQueue.clear();
  _startQueue.clear();
}

}  // namespace orvane::platform
