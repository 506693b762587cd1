#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/IoResult.h"

namespace orvane::server {

// orvane-server's command line.
struct ServerOptions {
  static constexpr int DefaultPort = 8443;

  std::string host = "127.0.0.1";
  int port = DefaultPort;
  std::filesystem::path dataDir;
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
  // Empty: the SQLite file in the data dir.
  std::string database;
  // Empty: the game's assets/config/game.json.
  std::filesystem::path configFile;
  int threads = 128;
  int databaseConnections = 16;
  std::int64_t replayWindowSeconds = 3600;
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxJsonDepth = 16;
  // A load balancer whose X-Forwarded-For names the real sender (empty: none is trusted).
  std::string trustedProxy;
  // --set-gold PLAYER AMOUNT: the operator's word on a player's gold; the server then exits.
  std::optional<std::pair<std::string, std::int64_t>> setGold;
  bool help = false;

  static platform::IoResult<ServerOptions> Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace orvane::server
