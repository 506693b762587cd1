/*
 * Answers false to every request, after counting it and logging the address.
 */
#include "app/RefusingUrlOpener.h"

#include <string>

namespace orvane::app {

bool RefusingUrlOpener::OpenUrl(std::string_view url) {
  ++_refused;
  _log.Warning("open url: headless run, no browser; not opened: " + std::string(url));
  return false;
}

}  // namespace orvane::app
