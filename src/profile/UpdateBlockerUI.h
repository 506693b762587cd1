#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace orvane {

// The update control of the update-blocker overlay: a click sound, then the app's store page.
// The overlay itself and when it shows are scene data.
class UpdateBlockerUI : public platform::Component {
 public:
  static constexpr const char* DefaultUpdateStoreUrl = "market://details?id=com.tamsel.peltacup";

  // Plays the audio controller's open clip once; wired by the scene.
  std::function<void()> PlayOpenSound;

  void OnUpdateButtonClicked();
};

}  // namespace orvane
