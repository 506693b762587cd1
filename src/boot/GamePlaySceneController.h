#pragma once

#include "platform/core/Component.h"

namespace orvane {

class GameplayController;

// Settings of the gameplay scene; no behaviour of its own.
class GamePlaySceneController : public platform::Component {
 public:
  class GameplayController* GameplayController = nullptr;
  bool IsGamePlayDevelopment = false;
  int DevelopmentCarId = 0;
};

}  // namespace orvane
