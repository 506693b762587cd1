#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/io/HttpHeaders.h"
#include "platform/io/HttpRequest.h"
#include "platform/io/HttpResult.h"
#include "platform/io/HttpTransport.h"
#include "platform/io/HttpWebRequest.h"
#include "platform/io/IoResult.h"

namespace orvane::platform {

class Log;
class Settings;

// HTTPS client on libcurl's multi interface. Nothing runs on its own thread: transfers move on
// whenever Poll runs (every frame, as a frame system) and completions are called from Poll, so
// they arrive on the main thread and never inside Send. Peer and host verification are always
// on, with the system's CA store; the "CaFile" setting names a PEM file whose certificates are
// trusted in addition. Only http and https addresses are fetched; redirects are not followed.
class HttpClient : public FrameSystem, public HttpTransport {
 public:
  // A body beyond this is refused (the request ends without a response).
  static constexpr std::size_t MaxResponseBytes = 16u * 1024u * 1024u;

  // True for https addresses, and for http ones only when the host is this machine (localhost,
  // 127.x.x.x, ::1): anything else would send signed requests in clear text.
  static bool IsSecureOrLoopbackUrl(std::string_view url);

  // Reads "CaFile" from the runtime's settings each time a request is sent.
  explicit HttpClient(Runtime& runtime);
  // Without a runtime: no settings; use SetExtraCaFile.
  explicit HttpClient(Log& log);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request. onComplete is called exactly once from a later Poll, also when the
  // request could not even be started (then without a response). Never throws.
  RequestId Send(HttpRequest request, Completion onComplete) override;

  // The plain facility: posts body with the headers and hands back a handle to read when done.
  // Fails at once (nothing sent) when the address is not an http(s) URL.
  IoResult<std::shared_ptr<HttpWebRequest>> PostWebRequest(std::string_view url, std::string body,
                                                           const HttpHeaders& headers) override;

  // Moves every transfer on and calls the completions of those that ended.
  void Poll();
  void Tick() override { Poll(); }
  // Blocks until some transfer has work to do or the time passed (for tools and tests that are
  // not driven by a frame loop). Returns at once when nothing is in flight.
  void Wait(std::chrono::milliseconds atMost);

  std::size_t ActiveCount() const;
  // Used when no "CaFile" setting is present (or no runtime); empty = system store only.
  void SetExtraCaFile(std::filesystem::path file);

 private:
  struct Impl;
  struct Transfer;

  std::string ExtraCaPath() const;
  std::shared_ptr<const std::string> ExtraCaPem();

  Runtime* _runtime = nullptr;
  Log& _log;
  std::unique_ptr<Impl> _impl;
};

}  // namespace orvane::platform
