/*
 * Asks the audio controller for music on each enable, and does nothing without hub or audio.
 */
#include "scenes/MenuMusic.h"

#include "boot/ControllerManager.h"
#include "services/AudioController.h"

namespace orvane {

void MenuMusic::OnEnable() {
  if (ControllerManager* hub = ControllerManager::Instance; hub != nullptr && hub->AudioController != nullptr) {
    hub->AudioController->PlayMusic();
  }
}

}  // namespace orvane
