#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane {

// Swaps the canvas's reference resolution on screens more elongated than 16:9.
class UltraWideScreenScaler : public platform::Component {
 public:
  platform::Vector2 UltraWideReferanceResolution{1440.0f, 3120.0f};

  void Start() override;
  void ScaleForUltraWideScreen();
};

}  // namespace orvane
