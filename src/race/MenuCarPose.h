#pragma once

#include "platform/core/Component.h"

namespace orvane {

class GameplayController;

// Shows the waiting car further back on the start apron while the menu is up, so the whole car
// fits the narrow portrait view beside the title and the tap-to-play words; when the race starts
// it glides forward into the race lane. Only the car's depth moves: the race camera keeps its own
// rules, and the physics (which never reads depth) starts exactly where the proofs expect it.
class MenuCarPose : public platform::Component {
 public:
  // Depth of the waiting car behind the race lane (z 0); the apron behind the start reaches past it.
  static constexpr float MenuDepth = 4.0f;
  static constexpr float GlideSeconds = 0.7f;

  class GameplayController* GameplayController = nullptr;

  void LateUpdate() override;

  // The car's depth a given time after the race started (the menu depth before it).
  static float DepthAfter(float secondsRacing);

 private:
  bool _racing = false;
  float _racingSince = 0;
};

}  // namespace orvane
