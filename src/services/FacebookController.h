#pragma once

#include "platform/core/Component.h"

namespace orvane {

class FacebookController : public platform::Component {
 public:
};

}  // namespace orvane
