#include "ui/popups/PopupController.h"

namespace orvane {

void PopupController::ShowRateUsPopup(std::function<void()> onClosed) {
  if (onClosed) onClosed();
}

}  // namespace orvane
