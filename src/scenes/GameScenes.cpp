#include "scenes/GameScenes.h"

#include "platform/core/Runtime.h"

namespace orvane {

void RegisterGameScenes(platform::Runtime& runtime) {
  runtime.scenes().RegisterScene(LoaderSceneName, [](platform::Runtime&, platform::Scene&) {});
}

}  // namespace orvane
