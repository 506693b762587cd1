#pragma once

#include <string>

#include "platform/core/Component.h"

namespace orvane {

// The only object of the loader scene: loads the starter scene one frame after start-up.
class GameLoaderController : public platform::Component {
 public:
  std::string starterSceneName = "StarterScene";

  void Awake() override;

 private:
  platform::Routine LoadStarterScene();
};

}  // namespace orvane
