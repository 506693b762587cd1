/*
 * Picks the header text once, in Start, so a later change of connectivity leaves it as it is.
 * Without a hub or network controller the device counts as offline.
 */
#include "ui/popups/NoConnectionPopup.h"

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "platform/ui/Text.h"

namespace orvane {

void NoConnectionPopup::Start() {
  ControllerManager* hub = ControllerManager::Instance;
  NetworkController* network = hub != nullptr ? hub->NetworkController : nullptr;
  const bool connected = network != nullptr && network->IsNetworkConnected();
  if (HeaderText != nullptr) HeaderText->SetText(connected ? ServerErrorHeader : NoInternetHeader);
}

void NoConnectionPopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
