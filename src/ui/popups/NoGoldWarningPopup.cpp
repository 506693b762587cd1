/*
 * Closes the warning and then asks for the store through the popup controller, which is looked up
 * once in Awake.
 */
#include "ui/popups/NoGoldWarningPopup.h"

#include "ui/popups/PopupController.h"

namespace orvane {

void NoGoldWarningPopup::Awake() { _popupController = Popups(); }

void NoGoldWarningPopup::OnCloseButtonClicked() { CloseWithClick(); }

void NoGoldWarningPopup::OnStoreButtonClicked() {
  OnCloseButtonClicked();
  if (_popupController != nullptr) _popupController->TriggerOpenStore();
}

}  // namespace orvane
