#pragma once

#include <string_view>

namespace orvane::platform {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;

  // Hands the address to the system; false when it was refused or could not be opened.
  virtual bool OpenUrl(std::string_view url) = 0;
};

}  // namespace orvane::platform
