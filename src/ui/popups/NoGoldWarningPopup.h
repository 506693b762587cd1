#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

// Not enough gold for a car; its store control takes the player to the store page.
class NoGoldWarningPopup : public Popup {
 public:
  void Awake() override;
  void OnCloseButtonClicked();
  void OnStoreButtonClicked();

 private:
  PopupController* _popupController = nullptr;
};

}  // namespace orvane
