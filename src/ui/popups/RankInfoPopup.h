#pragma once

#include "ui/popups/Popup.h"

namespace orvane {

// The rank information belongs to online play, which this build does not have: the dialog says so.
class RankInfoPopup : public Popup {
 public:
  void OnCloseButtonClicked();
};

}  // namespace orvane
