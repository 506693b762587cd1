/*
 * Runs an HTTPS server inside the test process and answers POSTs with replies the tests choose. A
 * request passes from the route handler into Handle, which records it, runs the responder for its
 * path and may wait before the reply is copied to the client. Server threads and the test thread
 * share the request list, the responders and the release flag, all under one mutex. The
 * constructor returns once the server runs or a bounded wait has passed, and the destructor frees
 * held replies before it stops the server.
 */
#include "backend/TestHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <httplib.h>

#include "backend/TestCertificates.h"

namespace orvane::backendtest {

TestHttpsServer::TestHttpsServer() {
  // The server may write to a socket the client has already given up on.
  std::signal(SIGPIPE, SIG_IGN);
  const TestCertificates& certificates = TestCertificates::Shared();
  _server = std::make_unique<httplib::SSLServer>(certificates.ServerCertificate(), certificates.ServerKey());
  if (!_server->is_valid()) {
    std::fprintf(stderr, "test server: TLS setup failed\n");
    std::abort();
  }
  _server->Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    Received received;
    received.Path = request.path;
    for (const auto& [name, value] : request.headers) received.Headers.Add(name, value);
    received.Body = request.body;
    Reply reply;
    Handle(request.path, received, reply);
    response.status = reply.Status;
    for (const auto& [name, value] : reply.Headers) response.set_header(name, value);
    response.set_content(reply.Body, "application/json");
  });
  // Binding happens on the constructing thread, so the port is known before the listening thread
  // starts and RootUrl can use it at once.
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) {
    std::fprintf(stderr, "test server: no port on 127.0.0.1\n");
    std::abort();
  }
  _thread = std::thread([this] { _server->listen_after_bind(); });
  // Waits in steps of 1 ms, at most 2000 of them, so a first request does not race the start of
  // the listening thread.
  for (int i = 0; i < 2000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpsServer::~TestHttpsServer() {
  // A handler still waiting on a held reply would keep the server's threads busy, and the join
  // below would not return.
  ReleaseHeld();
  _server->stop();
  if (_thread.joinable()) _thread.join();
}

std::string TestHttpsServer::RootUrl() const { return "https://127.0.0.1:" + std::to_string(_port) + "/"; }

void TestHttpsServer::On(const std::string& path, Responder responder) {
  std::lock_guard lock(_mutex);
  _responders[path] = std::move(responder);
}

void TestHttpsServer::Handle(const std::string& path, const Received& received, Reply& reply) {
  std::unique_lock lock(_mutex);
  _requests.push_back(received);
  auto it = _responders.find(path);
  if (it != _responders.end()) {
    // The responder is copied and run without the lock, so it can call On or Requests itself
    // without a deadlock, and replacing it meanwhile does no harm.
    Responder responder = it->second;
    lock.unlock();
    reply = responder(received);
    lock.lock();
  }
  // Waiting gives up the mutex, so other requests go on. The flag is never reset: after one
  // ReleaseHeld, later Hold replies return without waiting.
  if (reply.Hold) _released.wait(lock, [this] { return _releaseHeld; });
}

std::vector<TestHttpsServer::Received> TestHttpsServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

std::size_t TestHttpsServer::RequestCount() const {
  std::lock_guard lock(_mutex);
  return _requests.size();
}

void TestHttpsServer::ReleaseHeld() {
  {
    std::lock_guard lock(_mutex);
    _releaseHeld = true;
  }
  _released.notify_all();
}

int TestHttpsServer::ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back. If any step fails,
  // the result is 0.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace orvane::backendtest
