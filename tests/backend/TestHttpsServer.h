#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/HttpHeaders.h"

namespace httplib {
class SSLServer;
}

namespace orvane::backendtest {

// A real HTTPS server on 127.0.0.1 (any free port), on its own threads, with a certificate from
// TestCertificates::Shared(). Every POST is recorded; the reply comes from the responder set for
// its path, else 200 {"success":true}. A reply marked Hold waits until ReleaseHeld or the
// server's end, which lets a client run into its time-out.
class TestHttpsServer {
 public:
  struct Received {
    std::string Path;
    platform::HttpHeaders Headers;
    std::string Body;
  };
  struct Reply {
    int Status = 200;
    std::string Body = R"({"success":true})";
    std::vector<std::pair<std::string, std::string>> Headers;
    bool Hold = false;
  };
  using Responder = std::function<Reply(const Received&)>;

  TestHttpsServer();
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  int Port() const { return _port; }
  // "https://127.0.0.1:<port>/"
  std::string RootUrl() const;

  void On(const std::string& path, Responder responder);
  std::vector<Received> Requests() const;
  std::size_t RequestCount() const;
  void ReleaseHeld();

  // A port on 127.0.0.1 where nothing listens (bound, then closed again).
  static int ClosedPort();

 private:
  void Handle(const std::string& path, const Received& received, Reply& reply);

  std::unique_ptr<httplib::SSLServer> _server;
  std::thread _thread;
  int _port = 0;
  mutable std::mutex _mutex;
  std::condition_variable _released;
  bool _releaseHeld = false;
  std::map<std::string, Responder> _responders;
  std::vector<Received> _requests;
};

}  // namespace orvane::backendtest
