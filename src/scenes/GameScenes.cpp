/*
 * Ties each scene name to the function that fills that scene, so the runtime can build any of the
 * three by name later.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Runtime.h"
#include "scenes/GameplayScene.h"
#include "scenes/LoaderScene.h"
#include "scenes/StarterScene.h"

namespace orvane {

void RegisterGameScenes(platform::Runtime& runtime) {
  auto& scenes = runtime.scenes();
  scenes.RegisterScene(LoaderSceneName, &BuildLoaderScene);
  scenes.RegisterScene(StarterSceneName, &BuildStarterScene);
  scenes.RegisterScene(GameplaySceneName, &BuildGameplayScene);
}

}  // namespace orvane
