/*
 * An empty component that adds nothing to the base class.
 */
#pragma once

#include "platform/core/Component.h"

namespace orvane {

class RankController : public platform::Component {
 public:
};

}  // namespace orvane
