/*
 * Puts the backend service behind an HTTPS server. Bind sets up the library's server, its handlers
 * and the socket; Run then serves until Stop. A request passes the pre-routing hook, its endpoint,
 * the error handler if it failed and last the logger. The start time and note travel between these
 * in thread-local variables, which works because one request stays on one thread.
 */
#include "server/BackendHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "server/BackendService.h"
#include "server/ServerLog.h"
#include "server/Store.h"

namespace orvane::server {

namespace {

// Per request, on the thread that serves it: when it began and why it was answered so.
thread_local std::chrono::steady_clock::time_point requestStart;
thread_local std::string requestNote;

// Shared by the error handler and the logger. An empty result means no standard wording: the first
// then answers "refused", the second logs no note.
const char* DefaultNote(int status) {
  switch (status) {
    case 404:
      return "no such endpoint";
    case 413:
      return "body over the size limit";
    case 400:
      return "bad request";
    default:
      return "";
  }
}

}  // namespace

// The forwarded header counts only when the peer is the configured proxy; with no proxy configured
// the peer is the answer. A header "a, b" from that proxy gives "b".
std::string BackendHttpServer::SenderAddress(const std::string& peer, const std::string& forwardedFor,
                                             const std::string& trustedProxy) {
  if (trustedProxy.empty() || peer != trustedProxy || forwardedFor.empty()) return peer;
  // The proxy appends the address it saw; anything before it came from the client.
  std::string last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
  // Without a comma rfind gives npos, and npos + 1 wraps to 0, so a single entry is taken whole.
  // Spaces around the entry are cut, and a blank one falls back to the peer.
  const std::size_t first = last.find_first_not_of(' ');
  if (first == std::string::npos) return peer;
  last = last.substr(first, last.find_last_not_of(' ') - first + 1);
  return last.empty() ? peer : last;
}

BackendHttpServer::BackendHttpServer(BackendService& service, Store& store, ServerLog& log)
    : _service(service), _store(store), _log(log) {}

// Defined here because the header only declares SSLServer, and unique_ptr needs the complete type
// to delete it.
BackendHttpServer::~BackendHttpServer() = default;

platform::IoStatus BackendHttpServer::Bind(const Config& config) {
  _server = std::make_unique<httplib::SSLServer>(config.certFile.c_str(), config.keyFile.c_str());
  if (!_server->is_valid()) {
    return platform::IoStatus::Failure("cannot load the TLS certificate " + config.certFile.string() + " and key " +
                                       config.keyFile.string());
  }
  const int threads = config.threads;
  // The library calls this when it starts listening and takes ownership of the pool. The count is
  // captured by value because Bind has returned by then. A kept-alive connection occupies its
  // thread, so the count also bounds how many connections are served at once.
  _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // The same limit that BackendService::Handle checks, applied here while the body is being read.
  _server->set_payload_max_length(_service.limits().maxBodyBytes);
  _server->set_keep_alive_max_count(1000);
  // Answers are small: without this, delayed ACKs hold each one back by tens of milliseconds.
  _server->set_tcp_nodelay(true);
  _server->set_read_timeout(10, 0);
  _server->set_write_timeout(10, 0);

  // The thread may have served another request before, so its note is cleared. Unhandled lets
  // routing go on as usual.
  _server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    requestNote.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The proxy address is copied because the handler outlives the config reference. The lambda
  // itself is copied into each route below.
  auto serve = [this, proxy = config.trustedProxy](const httplib::Request& request, httplib::Response& response) {
    BackendService::Incoming incoming;
    incoming.path = request.path;
    incoming.body = request.body;
    // Set only if the header is there, so the service can tell a missing signature from one that
    // does not match.
    if (request.has_header("hash")) incoming.hash = request.get_header_value("hash");
    incoming.address = SenderAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"), proxy);
    BackendService::Reply reply = _service.Handle(incoming);
    response.status = reply.status;
    if (reply.hash) response.set_header("hash", *reply.hash);
    response.set_content(reply.body, "application/json; charset=UTF-8");
    requestNote = std::move(reply.note);
  };
  // Handle looks the path up again in its own table, so a new endpoint must be added in both
  // places.
  for (const char* path :
       {BackendService::LevelStartPath, BackendService::LevelEndPath, BackendService::LevelRewardedPath,
        BackendService::BuyCarPath, BackendService::FbConnectPath, BackendService::SupportTicketPath}) {
    _server->Post(path, serve);
  }
  _server->Get("/health", [this](const httplib::Request&, httplib::Response& response) {
    platform::IoStatus ping = _store.Ping();
    response.status = ping.ok() ? 200 : 503;
    std::string body = std::string(R"({"status":")") + (ping.ok() ? "ok" : "store unavailable") + R"(","store":")" +
                       std::string(_store.database().Kind()) + "\"}";
    response.set_content(body, "application/json; charset=UTF-8");
    requestNote = ping.ok() ? "healthy" : "store: " + ping.error;
  });
  // Errors of our own carry their JSON; give the rest (unknown path, body too large) one too.
  httplib::Server::HandlerWithResponse onError = [](const httplib::Request&, httplib::Response& response) {
    // A body that is already there came from the service or the health check and is left as it is.
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    std::string why = DefaultNote(response.status);
    if (why.empty()) why = "refused";
    response.set_content(R"({"success":false,"error":")" + why + "\"}", "application/json; charset=UTF-8");
    return httplib::Server::HandlerResponse::Handled;
  };
  _server->set_error_handler(std::move(onError));
  _server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - requestStart);
    // The service's own note wins over the standard text for the status. The address logged is the
    // direct peer, so behind a proxy it is the proxy's.
    std::string note = requestNote.empty() ? DefaultNote(response.status) : requestNote;
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.1f ms", static_cast<double>(elapsed.count()) / 1000.0);
    std::string line = request.remote_addr + " " + request.method + " " + request.path + " " +
                       std::to_string(response.status) + " " + std::to_string(request.body.size()) + "B " + timing;
    if (!note.empty()) line += " (" + note + ")";
    if (response.status >= 500) {
      _log.Error(line);
    } else {
      _log.Info(line);
    }
  });

  // Port 0 lets the system choose. One call returns a port or -1 and the other a bool, which is
  // mapped to the same form so that a single check covers both.
  if (config.port == 0) {
    _port = _server->bind_to_any_port(config.host.c_str());
  } else {
    _port = _server->bind_to_port(config.host.c_str(), config.port) ? config.port : -1;
  }
  if (_port <= 0) {
    return platform::IoStatus::Failure("cannot listen on " + config.host + ":" + std::to_string(config.port));
  }
  return platform::IoStatus::Success();
}

// Blocks its caller until the server stops, so Stop has to come from another thread. Both do
// nothing if Bind has not created a server.
void BackendHttpServer::Run() {
  if (_server) _server->listen_after_bind();
}

void BackendHttpServer::Stop() {
  if (_server) _server->stop();
}

}  // namespace orvane::server
