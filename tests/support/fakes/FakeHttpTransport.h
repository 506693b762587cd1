/*
 * Replaces the HTTP layer with a queue that the test drains by hand. Send and PostWebRequest both
 * append to one first-in, first-out queue and to a permanent log of sent requests. Complete takes
 * the oldest entry and hands the result to its web handle or its callback; Respond and Fail only
 * build a result and go through Complete.
 */
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/HttpTransport.h"

namespace orvane::fakes {

// Keeps every request until the test answers it, oldest first; nothing touches a network.
// Register it as the runtime's HttpTransport: rt.Set<platform::HttpTransport>(...).
class FakeHttpTransport : public platform::HttpTransport {
 public:
  RequestId Send(platform::HttpRequest request, Completion onComplete) override {
    // Copied before the next line moves the request into the queue.
    _sent.push_back(request);
    _pending.push_back({std::move(request), std::move(onComplete), nullptr});
    return ++_nextId;
  }

  platform::IoResult<std::shared_ptr<platform::HttpWebRequest>> PostWebRequest(
      std::string_view url, std::string body, const platform::HttpHeaders& headers) override {
    using Result = platform::IoResult<std::shared_ptr<platform::HttpWebRequest>>;
    if (url.substr(0, 8) != "https://" && url.substr(0, 7) != "http://") {
      return Result::Failure("not an http or https address");
    }
    platform::HttpRequest request;
    request.Url = std::string(url);
    request.Headers = headers;
    request.Body = std::move(body);
    _sent.push_back(request);
    auto handle = std::make_shared<platform::HttpWebRequest>();
    _pending.push_back({std::move(request), nullptr, handle});
    // Uses up an id although none is returned: Send, PostWebRequest, Send gives the callers of
    // Send 1 and 3.
    ++_nextId;
    return Result::Success(std::move(handle));
  }

  // Ends the oldest pending request with this result; false when none is pending.
  bool Complete(const platform::HttpResult& result) {
    if (_pending.empty()) return false;
    // The entry leaves the queue before its callback runs, so a callback may send again or call
    // Complete without meeting this request twice.
    Pending next = std::move(_pending.front());
    _pending.pop_front();
    if (next.web) next.web->Finish(result);
    if (next.onComplete) next.onComplete(next.request, result);
    return true;
  }
  bool Respond(int status, std::string body, platform::HttpHeaders headers = {}) {
    platform::HttpResult result;
    result.Response = platform::HttpResponse{status, std::move(headers), std::move(body)};
    return Complete(result);
  }
  bool Fail(std::string error = "connection refused") {
    platform::HttpResult result;
    result.Error = std::move(error);
    return Complete(result);
  }

  const std::vector<platform::HttpRequest>& Sent() const { return _sent; }
  std::size_t PendingCount() const { return _pending.size(); }

 private:
  struct Pending {
    platform::HttpRequest request;
    Completion onComplete;
    // Shared with the caller of PostWebRequest; null for entries made by Send.
    std::shared_ptr<platform::HttpWebRequest> web;
  };

  std::vector<platform::HttpRequest> _sent;
  std::deque<Pending> _pending;
  RequestId _nextId = 0;
};

}  // namespace orvane::fakes
