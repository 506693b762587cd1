#pragma once

#include <string>

#include "platform/core/Component.h"

namespace orvane {

// On the finish zone: plays its sound once when the player's car arrives.
class FinishPoint : public platform::Component {
 public:
  std::string CheckpointAudioClip;

  void Activate();
  bool IsActive() const { return _isActive; }

 private:
  bool _isActive = false;
};

}  // namespace orvane
