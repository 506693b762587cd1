/*
 * Shows the requested match size, so 8 reads "8 PLAYERS", and closes the dialog on a click.
 */
#include "ui/popups/FindOpponentPopup.h"

#include <string>

#include "platform/ui/Text.h"

namespace orvane {

void FindOpponentPopup::Init(int participantCount) {
  _participantCount = participantCount;
  if (ParticipantText != nullptr) ParticipantText->SetText(std::to_string(participantCount) + " PLAYERS");
}

void FindOpponentPopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
