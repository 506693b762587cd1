#pragma once

#include <string>

#include "platform/io/HttpHeaders.h"

namespace orvane::platform {

// One request for HttpClient. Time-outs are whole seconds; 0 or less leaves that limit to the
// library (no overall limit, its own connect limit).
struct HttpRequest {
  std::string Method = "POST";
  std::string Url;
  HttpHeaders Headers;
  // Sent as it is: raw bytes, no byte-order mark added.
  std::string Body;
  int ConnectTimeoutSeconds = 0;
  int TimeoutSeconds = 0;
};

}  // namespace orvane::platform
