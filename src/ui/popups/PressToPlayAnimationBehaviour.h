#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/tween/Tween.h"

namespace orvane {

// A gentle endless pulse: while active, the object's uniform scale swings to _finalScale and back.
class PressToPlayAnimationBehaviour : public platform::Component {
 public:
  float _finalScale = 1.1f;
  float _duration = 0.6f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  platform::Vector3 InitialScale() const { return _initialScale; }

 private:
  platform::Vector3 _initialScale{1.0f, 1.0f, 1.0f};
  platform::Tween _pulse;
};

}  // namespace orvane
