#include "app/RefusingUrlOpener.h"

#include <string>

namespace orvane::app {

bool RefusingUrlOpener::OpenUrl(std::string_view url) {
  ++_refused;
  _log.Debug("headless run: not opening " + std::string(url));
  return false;
}

}  // namespace orvane::app
