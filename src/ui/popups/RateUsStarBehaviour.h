#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class GameObject;
}

// One star of the rating prompt: its tap reports the star's id; the prompt lights it.
class RateUsStarBehaviour : public platform::Component {
 public:
  platform::GameObject* LitStar = nullptr;
  // What this star adds to the rating when lit.
  int starValue = 1;
  std::function<void(int starId)> StarClicked;
  // Position in the row, from 1.
  int StarId = 0;

  void OnDisable() override;

  void OnStarClicked();
  void ToggleStar(bool toggle);
  bool IsLit() const;
};

}  // namespace orvane
