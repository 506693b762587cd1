#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <map>
#include <regex>
#include <string>
#include <type_traits>

namespace orvane::server {

using platform::IoResult;
using platform::IoStatus;

struct PostgresDatabase::Connection {
  PGconn* conn = nullptr;
  // SQL text -> name of its prepared statement on this connection.
  std::map<std::string, std::string, std::less<>> prepared;

  ~Connection() {
    if (conn != nullptr) PQfinish(conn);
  }
};

namespace {

std::string ErrorOf(PGconn* conn) {
  std::string message = conn != nullptr ? PQerrorMessage(conn) : "no connection";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// Serialization failures and deadlocks are the database asking us to try again.
bool IsRetryable(const std::string& state) { return state == "40001" || state == "40P01"; }

IoStatus Exec(PGconn* conn, const char* sql, std::string* sqlState = nullptr) {
  PGresult* result = PQexec(conn, sql);
  ExecStatusType status = PQresultStatus(result);
  IoStatus outcome = IoStatus::Success();
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    if (sqlState != nullptr) {
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      *sqlState = state != nullptr ? state : "";
    }
    outcome = IoStatus::Failure("postgresql: " + ErrorOf(conn));
  }
  PQclear(result);
  return outcome;
}

}  // namespace

class PostgresDatabase::Session final : public SqlSession {
 public:
  explicit Session(Connection& connection) : _connection(connection) {}

  IoResult<SqlRows> Query(std::string_view sql, std::initializer_list<SqlValue> params) override {
    if (!_error.empty()) return IoResult<SqlRows>::Failure(_error);
    IoResult<SqlRows> result = Run(sql, params);
    if (!result.ok()) _error = result.error;
    return result;
  }

  const std::string& Error() const { return _error; }
  const std::string& SqlState() const { return _sqlState; }

 private:
  IoResult<SqlRows> Run(std::string_view sql, std::initializer_list<SqlValue> params) {
    PGconn* conn = _connection.conn;
    auto it = _connection.prepared.find(sql);
    if (it == _connection.prepared.end()) {
      std::string name = "s" + std::to_string(_connection.prepared.size() + 1);
      PGresult* prepared = PQprepare(conn, name.c_str(), std::string(sql).c_str(), 0, nullptr);
      const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
      Remember(prepared);
      PQclear(prepared);
      if (!ok) return IoResult<SqlRows>::Failure("postgresql prepare: " + ErrorOf(conn));
      it = _connection.prepared.emplace(std::string(sql), name).first;
    }
    // Everything travels as text; the server infers each parameter's type from the statement.
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
      if (std::holds_alternative<std::nullptr_t>(value)) {
        texts.emplace_back();
      } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
        texts.push_back(std::to_string(*number));
      } else {
        texts.push_back(std::get<std::string>(value));
      }
    }
    std::size_t i = 0;
    for (const SqlValue& value : params) {
      values.push_back(std::holds_alternative<std::nullptr_t>(value) ? nullptr : texts[i].c_str());
      ++i;
    }
    PGresult* result =
        PQexecPrepared(conn, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      Remember(result);
      PQclear(result);
      return IoResult<SqlRows>::Failure("postgresql: " + ErrorOf(conn));
    }
    SqlRows rows;
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(result, r, c)) {
          row.emplace_back(std::nullopt);
        } else {
          row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    PQclear(result);
    return IoResult<SqlRows>::Success(std::move(rows));
  }

  void Remember(PGresult* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state != nullptr) _sqlState = state;
  }

  Connection& _connection;
  std::string _error;
  std::string _sqlState;
};

std::string PostgresDatabase::Redacted(const std::string& url) {
  // postgresql://user:secret@host -> postgresql://user:***@host; password=secret -> password=***
  std::string text = std::regex_replace(url, std::regex(R"(://([^:/@]*):[^@]*@)"), "://$1:***@");
  return std::regex_replace(text, std::regex(R"(password\s*=\s*('[^']*'|\S+))"), "password=***");
}

IoResult<std::unique_ptr<PostgresDatabase>> PostgresDatabase::Open(const std::string& url, int connections) {
  using Result = IoResult<std::unique_ptr<PostgresDatabase>>;
  std::unique_ptr<PostgresDatabase> db(new PostgresDatabase());
  db->_url = url;
  if (connections < 1) connections = 1;
  for (int i = 0; i < connections; ++i) {
    auto connection = std::make_unique<Connection>();
    connection->conn = PQconnectdb(url.c_str());
    if (PQstatus(connection->conn) != CONNECTION_OK) {
      return Result::Failure("cannot connect to PostgreSQL at " + Redacted(url) + ": " + ErrorOf(connection->conn));
    }
    if (IoStatus quiet = Exec(connection->conn, "SET client_min_messages TO WARNING"); !quiet.ok()) {
      return Result::Failure(quiet.error);
    }
    db->_idle.push_back(connection.get());
    db->_connections.push_back(std::move(connection));
  }
  return Result::Success(std::move(db));
}

PostgresDatabase::~PostgresDatabase() = default;

PostgresDatabase::Connection* PostgresDatabase::Acquire() {
  std::unique_lock lock(_mutex);
  _available.wait(lock, [this] { return !_idle.empty(); });
  Connection* connection = _idle.back();
  _idle.pop_back();
  return connection;
}

void PostgresDatabase::Release(Connection* connection) {
  {
    std::lock_guard lock(_mutex);
    _idle.push_back(connection);
  }
  _available.notify_one();
}

IoStatus PostgresDatabase::Transaction(const Work& work, Mode mode) {
  Connection* connection = Acquire();
  struct Returner {
    PostgresDatabase& db;
    Connection* connection;
    ~Returner() { db.Release(connection); }
  } returner{*this, connection};

  IoStatus outcome = IoStatus::Success();
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (PQstatus(connection->conn) != CONNECTION_OK) {
      // The server went away and may be back: start over on a fresh session.
      PQreset(connection->conn);
      connection->prepared.clear();
      if (PQstatus(connection->conn) != CONNECTION_OK) {
        return IoStatus::Failure("PostgreSQL connection lost: " + ErrorOf(connection->conn));
      }
    }
    std::string state;
    if (IoStatus begun = Exec(connection->conn, "BEGIN", &state); !begun.ok()) {
      outcome = begun;
      continue;
    }
    // Schema changes by one process at a time (the lock ends with the transaction); telemetry
    // need not wait for the disk.
    const char* setup = mode == Mode::Schema    ? "SELECT pg_advisory_xact_lock(7301001)"
                        : mode == Mode::Relaxed ? "SET LOCAL synchronous_commit TO OFF"
                                                : nullptr;
    if (setup != nullptr) {
      if (IoStatus done = Exec(connection->conn, setup, &state); !done.ok()) {
        Exec(connection->conn, "ROLLBACK");
        return done;
      }
    }
    Session session(*connection);
    Outcome decided = work(session);
    if (!session.Error().empty() || decided == Outcome::Rollback) {
      Exec(connection->conn, "ROLLBACK");
      if (session.Error().empty()) return IoStatus::Success();
      if (IsRetryable(session.SqlState())) {
        outcome = IoStatus::Failure(session.Error());
        continue;
      }
      return IoStatus::Failure(session.Error());
    }
    if (IoStatus committed = Exec(connection->conn, "COMMIT", &state); !committed.ok()) {
      Exec(connection->conn, "ROLLBACK");
      if (IsRetryable(state)) {
        outcome = committed;
        continue;
      }
      return committed;
    }
    return IoStatus::Success();
  }
  return outcome;
}

}  // namespace orvane::server
