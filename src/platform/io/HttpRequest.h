#pragma once

#include <cstddef>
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
  // A response body beyond this many bytes ends the request without a response; 0: the client's
  // own limit (HttpClient::MaxResponseBytes), which is also the most a request may ask for.
  std::size_t MaxResponseBytes = 0;
};

}  // namespace orvane::platform
