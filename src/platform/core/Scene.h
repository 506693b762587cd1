#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace orvane::platform {

class GameObject;
class Runtime;

enum class LoadSceneMode { Single, Additive };

// A set of root objects loaded together. The runtime owns one active scene and the persistent
// bucket of objects marked to survive scene loads.
class Scene {
 public:
  Scene(std::string name, int handle);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int handle() const { return _handle; }
  const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return _roots; }
  GameObject* FindRoot(std::string_view name) const;
  // Finds an object by path from the roots: "Canvas/Page/Button".
  GameObject* Find(std::string_view path) const;

 private:
  friend class Runtime;
  friend class SceneManager;
  std::string _name;
  int _handle;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

using SceneBuilder = std::function<void(Runtime&, Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Single-mode load; performed at the start of the next frame.
  void LoadScene(std::string name);
  bool loadPending() const { return !_pending.empty(); }
  // True while a scene's objects are being torn down (a single-mode load or the quit), so their
  // destroy callbacks can tell a teardown from a gameplay destroy.
  bool IsUnloading() const { return _unloading > 0; }

  Scene& activeScene() { return *_active; }
  Scene& persistentScene() { return *_persistent; }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene*, Scene&> activeSceneChanged;  // old scene (being unloaded), new scene
  Event<Scene&> sceneUnloaded;

  // Runtime use.
  void PerformPendingLoad();
  void DestroyAll();

 private:
  struct UnloadScope;
  Runtime& _runtime;
  int _unloading = 0;
  std::map<std::string, SceneBuilder, std::less<>> _builders;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  std::string _pending;
  int _nextHandle = 1;
};

}  // namespace orvane::platform
