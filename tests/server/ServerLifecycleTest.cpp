#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

#include "server/ServerTestSupport.h"

namespace orvane::servertest {
namespace {

// A TLS connection written by hand, so a request can be left half-sent.
class RawTlsConnection {
 public:
  RawTlsConnection(int port, const std::string& caFile) {
    _context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(_context, caFile.c_str(), nullptr);
    SSL_CTX_set_verify(_context, SSL_VERIFY_PEER, nullptr);
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    _ssl = SSL_new(_context);
    SSL_set_fd(_ssl, _fd);
    _connected = SSL_connect(_ssl) == 1;
  }
  ~RawTlsConnection() {
    if (_ssl != nullptr) SSL_free(_ssl);
    if (_fd >= 0) ::close(_fd);
    SSL_CTX_free(_context);
  }
  bool Connected() const { return _connected; }
  bool Write(const std::string& text) {
    return SSL_write(_ssl, text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
  }
  std::string ReadAll() {
    std::string out;
    char buffer[4096];
    for (;;) {
      int n = SSL_read(_ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      if (out.find("\r\n\r\n") != std::string::npos && out.find("}") != std::string::npos) break;
    }
    return out;
  }

 private:
  SSL_CTX* _context = nullptr;
  SSL* _ssl = nullptr;
  int _fd = -1;
  bool _connected = false;
};

TEST(ServerLifecycleTest, StopFinishesTheRequestInFlight) {
  ServerWorld world;
  ASSERT_EQ(world.Server().StartError(), "");
  const std::string body = R"({"salt":"77","levelId":3,"appVersion":4,"userId":"910000000000001"})";
  const std::string hash = backendtest::Signature("77", body);
  RawTlsConnection connection(world.Server().Port(), world.Server().CaFile().string());
  ASSERT_TRUE(connection.Connected());
  const std::string head =
      "POST /pelta/level-start HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
      "hash: " +
      hash + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  // Half the body, then the stop signal, then the rest.
  ASSERT_TRUE(connection.Write(head + body.substr(0, 20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  world.Server().RequestStop();
  ASSERT_TRUE(world.Server().WaitForLog("finishing requests in flight"));
  ASSERT_TRUE(connection.Write(body.substr(20)));
  const std::string answer = connection.ReadAll();
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_NE(answer.find(R"({"success":true})"), std::string::npos) << answer;
  EXPECT_EQ(world.Server().Stop(), 0);
  EXPECT_EQ(world.CountOf("level_events"), 1);
}

TEST(ServerLifecycleTest, HealthNamesTheStoreAndUnknownPathsAreRefused) {
  ServerWorld world;
  ASSERT_EQ(world.Server().StartError(), "");
  httplib::SSLClient client("127.0.0.1", world.Server().Port());
  client.set_ca_cert_path(world.Server().CaFile().c_str());
  client.enable_server_certificate_verification(true);
  auto health = client.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->body, R"({"status":"ok","store":"sqlite"})");
  auto unknown = client.Post("/pelta/level-begin", R"({"salt":"1"})", "application/json");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, R"({"success":false,"error":"no such endpoint"})");
  // Where the game talks plain JSON, a GET is no request of the game's.
  auto get = client.Get("/pelta/level-start");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 404);
}

}  // namespace
}  // namespace orvane::servertest
