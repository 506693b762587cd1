#pragma once

#include "platform/core/Component.h"

namespace orvane {

// A one-off effect object that removes itself a little over two seconds after it appeared.
class ExplodeParticle : public platform::Component {
 public:
  static constexpr float LifeSeconds = 2.0f;

  void Start() override;
  void Update() override;

 private:
  float _initTime = 0.0f;
  bool _destroyed = false;
};

}  // namespace orvane
