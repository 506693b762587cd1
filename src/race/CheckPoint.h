#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Transform;
}

// A checkpoint zone. Only its editor markers are touched in a race: both are hidden.
class CheckPoint : public platform::Component {
 public:
  platform::Transform* CarStartPos = nullptr;  // editor marker sprite
  platform::Transform* DevImage = nullptr;     // development marker

  void Activate() { _isActive = true; }
  bool IsActive() const { return _isActive; }

  void Start() override;

 private:
  bool _isActive = false;
};

}  // namespace orvane
