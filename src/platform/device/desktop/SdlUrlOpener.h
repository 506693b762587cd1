#pragma once

#include "platform/core/Log.h"
#include "platform/device/IUrlOpener.h"

namespace orvane::platform::desktop {

// Opens web addresses (http, https) with the desktop's default handler (xdg-open on Linux); any
// other scheme, such as the phone store's market:, is refused and logged. The address is logged,
// so none may carry a secret.
class SdlUrlOpener : public IUrlOpener {
 public:
  explicit SdlUrlOpener(Log& log = Log::Global());

  bool OpenUrl(std::string_view url) override;

  // A scheme followed by ':' and no spaces or control characters.
  static bool IsWellFormed(std::string_view url);
  // An http:// or https:// address (scheme in any case).
  static bool IsWebAddress(std::string_view url);

 private:
  Log& _log;
};

}  // namespace orvane::platform::desktop
