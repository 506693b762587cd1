/*
 * Creates one object and leaves the rest of the start-up to its GameLoaderController.
 */
#include "scenes/LoaderScene.h"

#include "boot/GameLoaderController.h"
#include "platform/core/Runtime.h"

namespace orvane {

void BuildLoaderScene(platform::Runtime& runtime, platform::Scene&) {
  runtime.CreateObject("GameLoader")->AddComponent<GameLoaderController>();
}

}  // namespace orvane
