#include "scenes/GameplayScene.h"

#include "boot/GamePlaySceneController.h"
#include "platform/core/Runtime.h"

namespace orvane {

using namespace platform;

void BuildGameplayScene(Runtime& runtime, Scene&) {
  runtime.CreateObject("GamePlaySceneController")->AddComponent<GamePlaySceneController>();
}

}  // namespace orvane
