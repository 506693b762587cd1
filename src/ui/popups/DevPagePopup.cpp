/*
 * Hands the close button's click on to CloseWithClick.
 */
#include "ui/popups/DevPagePopup.h"

namespace orvane {

void DevPagePopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
