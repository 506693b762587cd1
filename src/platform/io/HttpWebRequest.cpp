/*
 * Copies a finished transfer's result into the handle its owner polls.
 */
#include "platform/io/HttpWebRequest.h"

namespace orvane::platform {

void HttpWebRequest::Finish(const HttpResult& result) {
  _done = true;
  if (!result.Response) {
    // Never left empty here, since an empty error reads as success.
    _error = result.Error.empty() ? std::string("no response") : result.Error;
    return;
  }
  _statusCode = result.Response->StatusCode;
  _text = result.Response->Body;
  if (_statusCode >= 400) _error = "HTTP error " + std::to_string(_statusCode);
}

}  // namespace orvane::platform
