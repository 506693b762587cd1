/*
 * Checks an address and hands it to SDL, which passes it to the desktop. OpenUrl runs the general
 * syntax check first, then the web-only check, and returns true only when SDL accepted the
 * request.
 */
#include "platform/device/desktop/SdlUrlOpener.h"

#include <SDL.h>

#include <cctype>
#include <string>

namespace orvane::platform::desktop {

SdlUrlOpener::SdlUrlOpener(Log& log) : _log(log) {}

bool SdlUrlOpener::IsWellFormed(std::string_view url) {
  auto colon = url.find(':');
  // There must be text on both sides of the first colon, so ":x" and "http:" both fail.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Rejects spaces, control characters and DEL; bytes from 0x80 up pass.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool SdlUrlOpener::IsWebAddress(std::string_view url) {
  auto starts = [url](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

bool SdlUrlOpener::OpenUrl(std::string_view url) {
  std::string text(url);
  if (!IsWellFormed(url)) {
    _log.Warning("open url: refused a malformed address");
    return false;
  }
  // The desktop's opener knows web pages; a phone's store address means nothing here.
  if (!IsWebAddress(url)) {
    _log.Warning("open url: the desktop cannot open " + text + "; not opened");
    return false;
  }
  _log.Debug("open url: " + text);
  if (SDL_OpenURL(text.c_str()) != 0) {
    _log.Warning("open url: " + text + " failed: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace orvane::platform::desktop
