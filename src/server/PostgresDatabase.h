#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/io/IoResult.h"
#include "server/Database.h"

struct pg_conn;

namespace orvane::server {

// A PostgreSQL server through libpq, with a small pool of connections so that requests on
// several threads run their transactions side by side. Several server processes may share
// one database: everything they must agree on is decided inside the database's transactions.
class PostgresDatabase final : public Database {
 public:
  // `url` is a libpq connection string ("postgresql://user@host:port/db" or "host=... dbname=...").
  static platform::IoResult<std::unique_ptr<PostgresDatabase>> Open(const std::string& url, int connections);
  ~PostgresDatabase() override;
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  std::string_view Kind() const override { return "postgresql"; }
  platform::IoStatus Transaction(const Work& work, Mode mode = Mode::Durable) override;

  // The URL with any password masked, for logs.
  static std::string Redacted(const std::string& url);

 private:
  struct Connection;
  class Session;
  PostgresDatabase() = default;
  Connection* Acquire();
  void Release(Connection* connection);

  std::string _url;
  std::vector<std::unique_ptr<Connection>> _connections;
  std::vector<Connection*> _idle;
  std::mutex _mutex;
  std::condition_variable _available;
};

}  // namespace orvane::server
