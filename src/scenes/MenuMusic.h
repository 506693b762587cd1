#pragma once

#include "platform/core/Component.h"

namespace orvane {

// Scene control on the menu's tap-to-play overlay: the music starts over each time the overlay
// shows, at boot and whenever a race hands back to the menu (the race end has faded it out).
class MenuMusic : public platform::Component {
 public:
  void OnEnable() override;
};

}  // namespace orvane
