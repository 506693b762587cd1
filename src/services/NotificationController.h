#pragma once

#include "platform/core/Component.h"

namespace orvane {

class NotificationController : public platform::Component {
 public:
};

}  // namespace orvane
