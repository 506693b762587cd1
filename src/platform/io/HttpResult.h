#pragma once

#include <optional>
#include <string>

#include "platform/io/HttpResponse.h"

namespace orvane::platform {

// The end of one request: a response of any status, or none at all (refused, timed out, TLS
// failure, aborted) with the reason in Error.
struct HttpResult {
  std::optional<HttpResponse> Response;
  std::string Error;

  bool HasResponse() const { return Response.has_value(); }
};

}  // namespace orvane::platform
