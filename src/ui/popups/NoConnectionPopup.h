#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class Text;
}

// The connection error: its header tells a dead network from a failing backend, by the
// device's connectivity when the dialog comes up.
class NoConnectionPopup : public Popup {
 public:
  static constexpr const char* ServerErrorHeader = "Internal server error";
  static constexpr const char* NoInternetHeader = "No internet connection";

  platform::Text* HeaderText = nullptr;

  void Start() override;
  void OnCloseButtonClicked();
};

}  // namespace orvane
