#pragma once

#include <string>

#include "platform/io/HttpResult.h"

namespace orvane::platform {

// The plain web-request facility: a request posted once and read when it is done, typically by
// a routine that waits on IsDone. Error is empty on success; it holds the transport's reason when
// no answer came and the status line's meaning for an HTTP error status (400 and up).
class HttpWebRequest {
 public:
  bool IsDone() const { return _done; }
  const std::string& Error() const { return _error; }
  // The answer's body as text (also for an error status, when the server sent one).
  const std::string& Text() const { return _text; }
  int StatusCode() const { return _statusCode; }

  // Called by the client when the transfer ends.
  void Finish(const HttpResult& result);

 private:
  bool _done = false;
  std::string _error;
  std::string _text;
  int _statusCode = 0;
};

}  // namespace orvane::platform
