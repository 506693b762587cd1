#pragma once

#include "platform/core/Component.h"

namespace orvane {

// The store page of the menu. It has no behaviour of its own: the page's top bar shows the
// balances and the offers are scene content.
class StorePageUI : public platform::Component {};

}  // namespace orvane
