/*
 * Sends the close button to the shared click sound and close.
 */
#include "ui/popups/RankInfoPopup.h"

namespace orvane {

void RankInfoPopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
