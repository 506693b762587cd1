#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/HttpHeaders.h"
#include "platform/io/HttpRequest.h"
#include "platform/io/HttpResult.h"
#include "platform/io/HttpWebRequest.h"
#include "platform/io/IoResult.h"

namespace orvane::platform {

// What the game needs from an HTTP client, so tests can script answers without a network.
// Completions arrive on the main thread and never inside the call that started the request.
class HttpTransport {
 public:
  using RequestId = std::uint64_t;
  using Completion = std::function<void(const HttpRequest& request, const HttpResult& result)>;

  virtual ~HttpTransport() = default;

  // onComplete is called exactly once, with a response or without one.
  virtual RequestId Send(HttpRequest request, Completion onComplete) = 0;
  // The plain facility: a handle to read when done. Fails at once (nothing sent) for an address
  // that is not http(s).
  virtual IoResult<std::shared_ptr<HttpWebRequest>> PostWebRequest(std::string_view url, std::string body,
                                                                   const HttpHeaders& headers) = 0;
};

}  // namespace orvane::platform
