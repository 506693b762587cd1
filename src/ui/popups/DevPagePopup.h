#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

// The developer page belongs to online play, which this build does not have: the dialog says so.
class DevPagePopup : public Popup {
 public:
  void OnCloseButtonClicked();
};

}  // namespace orvane
