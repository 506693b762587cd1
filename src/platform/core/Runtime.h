#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/RandomGenerator.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace orvane::platform {

struct Template;

// A service that takes part in the frame: physics steps in the fixed loop, tweens tick after
// the updates, the camera rig places the camera after the late updates.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PhysicsStep(double /*h*/) {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void AfterSweep() {}
};

struct RuntimeOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
};

// One game instance: clock, scenes, objects, routines and services. Everything runs on the
// thread that calls Frame().
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime whose frame is running (or the last one created); for code with no object at hand.
  static Runtime* Current();

  const RuntimeOptions& options() const { return _options; }
  Time& time() { return _time; }
  Log& log() { return _log; }
  RandomGenerator& random() { return _random; }
  SceneManager& scenes() { return *_scenes; }
  RoutineScheduler& routines() { return *_routines; }
  MainThread& mainThread() { return _mainThread; }

  // Services by type. Get<T>() creates T(Runtime&) (or T()) on first use unless one was Set.
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    if constexpr (std::is_constructible_v<T, Runtime&>) {
      return Set<T>(std::make_unique<T>(*this));
    } else if constexpr (std::is_default_constructible_v<T>) {
      return Set<T>(std::make_unique<T>());
    } else {
      return MissingService<T>();
    }
  }
  template <class T>
  T* Find() const {
    // Answers are remembered in a slot per type: services are looked up many times a frame, and
    // hashing a type_index hashes its name.
    const std::size_t slot = TypeSlot<T>();
    if (slot < _foundServices.size() && _foundServices[slot].known) return static_cast<T*>(_foundServices[slot].service);
    auto it = _services.find(std::type_index(typeid(T)));
    T* found = it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    if (_foundServices.size() <= slot) _foundServices.resize(slot + 1);
    _foundServices[slot] = FoundService{found, true};
    return found;
  }
  template <class T, class Impl = T>
  Impl& Set(std::unique_ptr<Impl> service) {
    Impl* raw = service.get();
    const std::type_index key(typeid(T));
    _foundServices.clear();
    if (auto previous = _systemOf.find(key); previous != _systemOf.end()) {
      RemoveSystem(previous->second);
      _systemOf.erase(previous);
    }
    if (_services.find(key) == _services.end()) _serviceOrder.push_back(key);
    if constexpr (std::is_base_of_v<FrameSystem, Impl>) {
      AddSystem(raw);
      _systemOf[key] = raw;
    }
    // Stored as T* so Find<T> can cast back; deleted through the concrete type.
    T* asInterface = service.release();
    _services[key] = std::shared_ptr<void>(static_cast<void*>(asInterface), [raw](void*) { delete raw; });
    return *raw;
  }
  void AddSystem(FrameSystem* system) { _systems.push_back(system); }
  void RemoveSystem(FrameSystem* system);

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& recipe, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                          GameObject* parent = nullptr);
  void Destroy(GameObject* object, double delaySeconds = 0);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (std::size_t slot : SlotsOfType<T>()) {
      Component* c = _components[slot];
      if (!c || c->_destroyMarked) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      return c->template As<T>();
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (std::size_t slot : SlotsOfType<T>()) {
      Component* c = _components[slot];
      if (!c || c->_destroyMarked) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      out.push_back(c->template As<T>());
    }
    return out;
  }
  // Finds an object by path from the roots of the active and persistent scenes.
  GameObject* Find(std::string_view path);

  // While a construction scope is open, new objects and components wait; when the outermost
  // scope closes they are all awakened (then enabled) in creation order, so a tree built in
  // code arrives together like a loaded one.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Runtime& runtime) : _runtime(&runtime) { ++_runtime->_constructionDepth; }
    ~ConstructionScope() { _runtime->EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Runtime* _runtime;
  };

  // The frame: everything up to rendering. rawDelta is the wall time since the previous frame.
  // The front end renders after it and then calls EndFrame for the end-of-frame waits.
  void Frame(double rawDelta);
  void EndFrame();
  // Orderly quit: quit notification, then OnDisable/OnDestroy for everything.
  void Quit();
  bool quitRequested() const { return _quitRequested; }
  void RequestQuit() { _quitRequested = true; }
  Event<> applicationQuitting;
  Event<bool> applicationFocusChanged;
  Event<bool> applicationPaused;

  std::size_t componentCount() const;

  // Bumped whenever the object tree changes shape (a reparent) or a component that others
  // measure against comes or goes; caches of tree-derived values compare against it.
  std::uint64_t hierarchyGeneration() const { return _hierarchyGeneration; }
  void NoteHierarchyChange() { ++_hierarchyGeneration; }
  // Changes the UI's layout may depend on: writes to transforms watched for it
  // (GameObject::WatchTransformForLayout) and every rectangle that may have changed size.
  std::uint64_t layoutChanges() const { return _layoutChanges; }
  void NoteLayoutChange() { ++_layoutChanges; }
  // Changes of the transforms of objects that asked to be watched (GameObject::WatchTransform).
  std::uint64_t watchedTransformChanges() const { return _watchedTransformChanges; }
  void NoteWatchedTransformChange() { ++_watchedTransformChanges; }
  // Bumped whenever what is alive, active or enabled may have changed (objects and components
  // coming, going, switched on or off) and by the UI's hit-test settings; with the hierarchy
  // generation it tells a cache of the tree's make-up that it is stale.
  std::uint64_t activityGeneration() const { return _activityGeneration; }
  void NoteActivityChange() { ++_activityGeneration; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  template <class T>
  [[noreturn]] T& MissingService();
  [[noreturn]] void ReportMissingService(const char* name);

  void EndConstruction();
  bool constructing() const { return _constructionDepth > 0; }

  void Register(Component& component);
  void Unregister(Component& component);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void AwakeAndEnable(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void QueueStart(Component& component);
  void FlushStarts();
  void Sweep();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void CallDestroyCallbacks(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void AddRoot(std::unique_ptr<GameObject> object, Scene& scene);
  template <class Fn>
  void ForEachComponent(Component::Phase phase, Fn fn);
  template <class Fn>
  void ForEachSystem(Fn fn);

  // The slots of _components holding a T, in registration order (a slot is null once its
  // component has gone). Kept per type and brought up to date with the components registered
  // since the last look, so a lookup by type does not test every component each time; the
  // slots are forgotten whenever the list is compacted.
  struct TypeIndex {
    std::vector<std::size_t> slots;
    std::size_t scanned = 0;
  };
  template <class T>
  const std::vector<std::size_t>& SlotsOfType() const {
    // Kept in a slot per type, like the services.
    const std::size_t key = TypeSlot<T>();
    if (_typeIndex.size() <= key) _typeIndex.resize(key + 1);
    TypeIndex& index = _typeIndex[key];
    for (; index.scanned < _components.size(); ++index.scanned) {
      Component* c = _components[index.scanned];
      if (c && c->template As<T>()) index.slots.push_back(index.scanned);
    }
    return index.slots;
  }

  RuntimeOptions _options;
  Time _time;
  Log _log;
  RandomGenerator _random;
  MainThread _mainThread;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<SceneManager> _scenes;
  std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
  static std::size_t NextTypeSlot();
  template <class T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
  }
  struct FoundService {
    void* service = nullptr;
    bool known = false;
  };
  mutable std::vector<FoundService> _foundServices;
  std::vector<std::type_index> _serviceOrder;
  std::vector<FrameSystem*> _systems;
  std::deque<std::vector<FrameSystem*>> _systemRounds;
  std::size_t _systemDepth = 0;
  std::unordered_map<std::type_index, FrameSystem*> _systemOf;

  std::vector<Component*> _components;
  std::size_t _deadComponents = 0;
  mutable std::vector<TypeIndex> _typeIndex;
  // Per frame phase, the components that override its hook, in registration order.
  std::vector<Component*> _phaseLists[Component::PhaseCount];
  std::size_t _deadInPhase[Component::PhaseCount] = {0, 0, 0};
  std::vector<ObjectRef<Component>> _startQueue;
  std::vector<ObjectRef<GameObject>> _pendingAwake;
  struct PendingDestroy {
    ObjectRef<GameObject> object;
    double time;
  };
  std::vector<PendingDestroy> _destroyQueue;
  std::vector<ObjectRef<Component>> _componentDestroyQueue;
  int _constructionDepth = 0;
  std::uint64_t _nextInstanceId = 0;
  std::uint64_t _hierarchyGeneration = 1;
  std::uint64_t _watchedTransformChanges = 0;
  std::uint64_t _layoutChanges = 0;
  std::uint64_t _activityGeneration = 1;
  bool _quitRequested = false;
  bool _quitDone = false;
};

template <class T>
T& Runtime::MissingService() {
  ReportMissingService(typeid(T).name());
}

}  // namespace orvane::platform
