#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendTestWorld.h"
#include "server/Database.h"
#include "server/ServerProcess.h"
#include "server/Store.h"

namespace orvane::servertest {

// A fresh PostgreSQL database for one test, made on the server named by ORVANE_TEST_POSTGRES_URL
// (a URL of a role that may create databases) and dropped afterwards. Unavailable says why.
class PostgresTestDatabase {
 public:
  static constexpr const char* UrlVariable = "ORVANE_TEST_POSTGRES_URL";

  PostgresTestDatabase();
  ~PostgresTestDatabase();
  PostgresTestDatabase(const PostgresTestDatabase&) = delete;
  PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

  bool Available() const { return !_url.empty(); }
  const std::string& WhyUnavailable() const { return _why; }
  const std::string& Url() const { return _url; }

 private:
  std::string _adminUrl;
  std::string _name;
  std::string _url;
  std::string _why;
};

// One running orvane-server (SQLite in its data dir, or a PostgreSQL database), the game
// clients that talk to it, and a look into its store.
class ServerWorld {
 public:
  // Empty database: SQLite.
  explicit ServerWorld(std::string database = {}, std::filesystem::path dataDir = {});

  ServerProcess& Server() { return *_server; }
  const std::filesystem::path& DataDir() const { return _dataDir; }
  const std::string& Database() const { return _database; }

  // A started game whose player has this id, talking to this server over the real client.
  std::unique_ptr<backendtest::BackendTestWorld> Game(const std::string& userId) const;
  backendtest::BackendTestWorld::Options GameOptions(const std::string& userId) const;

  // The operator's --set-gold, run through the binary; the exit status.
  int SetGold(const std::string& playerId, std::int64_t gold) const;

  // A statement on the store, read from outside the server as an operator would.
  server::SqlRows Query(const std::string& sql, std::initializer_list<server::SqlValue> params = {});
  std::int64_t CountOf(const std::string& table);

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<backendtest::BackendTempDir> _ownDir;
  std::string _database;
  std::unique_ptr<ServerProcess> _server;
  std::unique_ptr<server::Store> _store;
};

}  // namespace orvane::servertest
