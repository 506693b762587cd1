/*
 * Routes the dialog's close button to the shared click-and-close path.
 */
#include "ui/popups/LeaderboardPopup.h"

namespace orvane {

void LeaderboardPopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
