#pragma once

#include <string_view>

#include "platform/core/Log.h"
#include "platform/device/IUrlOpener.h"

namespace orvane::app {

// A run with no window opens no browser: the address is logged and refused.
class RefusingUrlOpener : public platform::IUrlOpener {
 public:
  explicit RefusingUrlOpener(platform::Log& log) : _log(log) {}
  bool OpenUrl(std::string_view url) override;
  int RefusedCount() const { return _refused; }

 private:
  platform::Log& _log;
  int _refused = 0;
};

}  // namespace orvane::app
