#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/io/IoResult.h"

namespace httplib {
class SSLServer;
}

namespace orvane::server {

class BackendService;
class ServerLog;
class Store;

// HTTPS in front of the service: the game's endpoints as POST, GET /health, one log line per
// request. Stop() lets requests in flight finish before Run() returns.
class BackendHttpServer {
 public:
  struct Config {
    std::string host = "127.0.0.1";
    int port = 0;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    int threads = 128;
    std::string trustedProxy;
  };

  BackendHttpServer(BackendService& service, Store& store, ServerLog& log);
  ~BackendHttpServer();
  BackendHttpServer(const BackendHttpServer&) = delete;
  BackendHttpServer& operator=(const BackendHttpServer&) = delete;

  // Loads the TLS pair and binds; the port actually bound is Port().
  platform::IoStatus Bind(const Config& config);
  int Port() const { return _port; }
  // Serves until Stop().
  void Run();
  void Stop();

  // The address players are placed by: the peer, or what a trusted proxy says it forwarded.
  static std::string SenderAddress(const std::string& peer, const std::string& forwardedFor,
                                   const std::string& trustedProxy);

 private:
  BackendService& _service;
  Store& _store;
  ServerLog& _log;
  std::unique_ptr<httplib::SSLServer> _server;
  int _port = 0;
};

}  // namespace orvane::server
