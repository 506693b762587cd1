#pragma once

#include <functional>
#include "platform/core/Component.h"

namespace orvane {

class PopupController : public platform::Component {
 public:
  bool IsPopupActive() const { return false; }
  // Shows the rating prompt; the callback runs once when it closes.
  void ShowRateUsPopup(std::function<void()> onClosed);
};

}  // namespace orvane
