/*
 * Keeps an active and a persistent scene, finds root objects by name or path, and swaps the active
 * scene on request. LoadScene only stores a name; PerformPendingLoad later tears down the old
 * roots, runs the registered builder and raises the events. Teardown holds a counter that
 * IsUnloading reads.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

Scene::Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : _roots) {
    if (root->name() == name && !root->IsDestroyed()) return root.get();
  }
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  // "Canvas/Page/Button" gives the root "Canvas" and hands "Page/Button" to it; without a slash,
  // npos makes substr take the whole path.
  auto slash = path.find('/');
  GameObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

struct SceneManager::UnloadScope {
  explicit UnloadScope(SceneManager& scenes) : manager(scenes) { ++manager._unloading; }
  ~UnloadScope() { --manager._unloading; }
  UnloadScope(const UnloadScope&) = delete;
  UnloadScope& operator=(const UnloadScope&) = delete;
  SceneManager& manager;
};

SceneManager::SceneManager(Runtime& runtime)
    : _runtime(runtime),
      _active(std::make_unique<Scene>("Untitled", 0)),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const { return _builders.find(name) != _builders.end(); }

// A second request before the load replaces the first, and an empty name cancels it.
void SceneManager::LoadScene(std::string name) { _pending = std::move(name); }

void SceneManager::PerformPendingLoad() {
  if (_pending.empty()) return;
  // Emptied before any callback runs, so a LoadScene made during this load stays pending for the
  // next call.
  std::string name = std::exchange(_pending, {});
  auto it = _builders.find(name);
  if (it == _builders.end()) {
    // The request is dropped and the active scene stays as it was.
    _runtime.log().Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }

  Scene& old = *_active;
  {
    UnloadScope unloading(*this);
    while (!old._roots.empty()) _runtime.DestroyNow(*old._roots.front());
  }
  sceneUnloaded.Raise(old);

  // Kept alive to the end: activeSceneChanged hands out its pointer, and late objects may still
  // sit in it.
  std::unique_ptr<Scene> previous = std::move(_active);
  _active = std::make_unique<Scene>(name, _nextHandle++);
  {
    // Closes before the events below, so the new objects' awake calls come ahead of the handlers.
    Runtime::ConstructionScope scope(_runtime);
    it->second(_runtime, *_active);
  }
  activeSceneChanged.Raise(previous.get(), *_active);
  sceneLoaded.Raise(*_active, LoadSceneMode::Single);
  // Objects created into the old scene by its destroy callbacks go with it.
  UnloadScope unloading(*this);
  while (!previous->_roots.empty()) _runtime.DestroyNow(*previous->_roots.front());
}

void SceneManager::DestroyAll() {
  UnloadScope unloading(*this);
  while (!_active->_roots.empty()) _runtime.DestroyNow(*_active->_roots.front());
  while (!_persistent->_roots.empty()) _runtime.DestroyNow(*_persistent->_roots.front());
}

}  // namespace orvane::platform
