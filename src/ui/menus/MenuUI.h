#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Button;
class GameObject;
}  // namespace platform

// The main menu over the waiting car: the tap-to-play overlay.
class MenuUI : public platform::Component {
 public:
  platform::GameObject* TapToPlayParent = nullptr;
  // The tap-to-play control; the race flow listens to the same control.
  platform::Button* TapToPlayButton = nullptr;

  void Awake() override;
  void Start() override;

  // Hides the menu while the race runs.
  void OnTapToPlayClicked();
  // Shows the menu again after the end page.
  void EnableMenu();
};

}  // namespace orvane
