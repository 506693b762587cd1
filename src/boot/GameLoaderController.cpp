#include "boot/GameLoaderController.h"

#include <memory>

#include "platform/core/Runtime.h"

namespace orvane {

void GameLoaderController::Awake() {
  runtime().log().Debug("Starter Scene Loading!");
  StartRoutine(LoadStarterScene());
}

platform::Routine GameLoaderController::LoadStarterScene() {
  co_await platform::NextFrame{};
  // The loader scene is gone by the time the new scene reports itself loaded, so the handler
  // must not touch this component: it captures only what it needs.
  platform::Runtime& rt = runtime();
  auto token = std::make_shared<platform::Event<platform::Scene&, platform::LoadSceneMode>::Token>(0);
  *token = rt.scenes().sceneLoaded.Add(
      [&rt, token, name = starterSceneName](platform::Scene& scene, platform::LoadSceneMode) {
        if (scene.name() != name) return;
        rt.scenes().sceneLoaded.Remove(*token);
        rt.log().Debug("Starter Scene Loaded!");
      });
  rt.scenes().LoadScene(starterSceneName);
}

}  // namespace orvane
