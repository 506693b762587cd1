#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class Text;
}

// The opponent search of online play, which this build does not have: the dialog names the
// match size asked for and says the mode is not available yet.
class FindOpponentPopup : public Popup {
 public:
  platform::Text* ParticipantText = nullptr;

  void Init(int participantCount);
  void OnCloseButtonClicked();

  int ParticipantCount() const { return _participantCount; }

 private:
  int _participantCount = 0;
};

}  // namespace orvane
