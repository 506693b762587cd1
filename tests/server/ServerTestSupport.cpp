/*
 * Gives server tests a database and a running server, with ways to act on both. The PostgreSQL
 * helper creates a uniquely named database through an admin connection and hands out its URL,
 * which a test passes to the server world. That world starts the process on a data folder, points
 * game clients at its address, and changes gold by running the binary a second time on the same
 * store. Queries go round the server through a store connection of their own, opened on first use.
 */
#include "server/ServerTestSupport.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace orvane::servertest {

namespace {

bool Exec(PGconn* conn, const std::string& sql, std::string& why) {
  PGresult* result = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) why = PQerrorMessage(conn);
  PQclear(result);
  return ok;
}

// postgresql://user@host:port/db?x -> the same URL naming another database.
std::string WithDatabase(const std::string& url, const std::string& name) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::size_t path = url.find('/', scheme + 3);
  std::size_t query = url.find('?', scheme + 3);
  std::string tail = query == std::string::npos ? "" : url.substr(query);
  std::string head =
      url.substr(0, path == std::string::npos ? (query == std::string::npos ? url.size() : query) : path);
  return head + "/" + name + tail;
}

}  // namespace

PostgresTestDatabase::PostgresTestDatabase() {
  const char* url = std::getenv(UrlVariable);
  if (url == nullptr || *url == '\0') {
    _why = std::string(UrlVariable) + " is not set; .ci/run starts a PostgreSQL server and sets it";
    return;
  }
  _adminUrl = url;
  static std::atomic<int> counter{0};
  // The pid separates test processes running side by side, the counter separates databases within
  // one process: pid 4321 starts with orvane_test_4321_0.
  _name = "orvane_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  PGconn* conn = PQconnectdb(_adminUrl.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    _why = std::string("no PostgreSQL server reachable through ") + UrlVariable + ": " + PQerrorMessage(conn);
    PQfinish(conn);
    return;
  }
  std::string why;
  // Drop and create are sent separately because PostgreSQL refuses them inside a transaction
  // block, which several statements in one PQexec would form.
  Exec(conn, "DROP DATABASE IF EXISTS " + _name, why);
  if (!Exec(conn, "CREATE DATABASE " + _name, why)) {
    _why = "cannot create a test database: " + why;
  } else {
    _url = WithDatabase(_adminUrl, _name);
    if (_url.empty()) _why = std::string(UrlVariable) + " must be a postgresql:// URL";
  }
  PQfinish(conn);
}

PostgresTestDatabase::~PostgresTestDatabase() {
  if (_name.empty() || _adminUrl.empty()) return;
  PGconn* conn = PQconnectdb(_adminUrl.c_str());
  if (PQstatus(conn) == CONNECTION_OK) {
    std::string why;
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    Exec(conn, "DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)", why);
  }
  PQfinish(conn);
}

ServerWorld::ServerWorld(std::string database, std::filesystem::path dataDir) : _database(std::move(database)) {
  if (dataDir.empty()) {
    // _ownDir is declared before _server, so it is destroyed after it and the process has stopped
    // by then. A folder passed in stays the caller's.
    _ownDir = std::make_unique<backendtest::BackendTempDir>();
    dataDir = _ownDir->Path() / "server";
  }
  _dataDir = std::move(dataDir);
  ServerProcess::Options options;
  options.dataDir = _dataDir;
  options.database = _database;
  options.hashPrefix = backendtest::HashPrefix;
  _server = std::make_unique<ServerProcess>(options);
}

backendtest::BackendTestWorld::Options ServerWorld::GameOptions(const std::string& userId) const {
  auto options = backendtest::BackendTestWorld::ForUser(userId);
  options.serverUrl = _server->RootUrl() + "pelta/";
  options.caFile = _server->CaFile().string();
  return options;
}

std::unique_ptr<backendtest::BackendTestWorld> ServerWorld::Game(const std::string& userId) const {
  return std::make_unique<backendtest::BackendTestWorld>(GameOptions(userId));
}

int ServerWorld::SetGold(const std::string& playerId, std::int64_t gold) const {
  std::vector<std::string> args = {"--data-dir", _dataDir.string(), "--set-gold", playerId, std::to_string(gold)};
  if (!_database.empty()) {
    args.push_back("--database");
    args.push_back(_database);
  }
  return ServerProcess::RunToEnd(args, backendtest::HashPrefix).status;
}

server::SqlRows ServerWorld::Query(const std::string& sql, std::initializer_list<server::SqlValue> params) {
  if (!_store) {
    const std::string url = _database.empty() ? "sqlite:" + (_dataDir / "orvane-server.sqlite").string() : _database;
    auto opened = server::OpenStore(url, 3600, 1);
    // A failed open and a failed statement both look like an empty result; the next call tries the
    // open again.
    if (!opened.ok()) return {};
    _store = std::move(opened.value);
  }
  server::SqlRows rows;
  _store->database().Transaction([&](server::SqlSession& session) {
    auto result = session.Query(sql, params);
    if (result.ok()) rows = std::move(result.value);
    // Rolling back means that even a writing statement leaves the store as it was.
    return server::Database::Outcome::Rollback;
  });
  return rows;
}

std::int64_t ServerWorld::CountOf(const std::string& table) {
  server::SqlRows rows = Query("SELECT COUNT(*) FROM " + table);
  // COUNT(*) yields one row even for an empty table, so no row means the query failed, reported as
  // -1.
  if (rows.empty() || !rows[0][0]) return -1;
  return std::stoll(*rows[0][0]);
}

}  // namespace orvane::servertest
