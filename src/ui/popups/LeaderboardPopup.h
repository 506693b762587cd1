#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

// The leaderboard belongs to online play, which this build does not have: the dialog says so.
class LeaderboardPopup : public Popup {
 public:
  void OnCloseButtonClicked();
};

}  // namespace orvane
