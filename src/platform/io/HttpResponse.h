#pragma once

#include <string>

#include "platform/io/HttpHeaders.h"

namespace orvane::platform {

// What the server answered: the final status line, its header fields and the body bytes.
struct HttpResponse {
  int StatusCode = 0;
  HttpHeaders Headers;
  std::string Body;
};

}  // namespace orvane::platform
