#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/io/IoResult.h"
#include "server/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::server {

// One SQLite file in WAL mode behind one connection. The file has a single writer anyway, so
// transactions that arrive together are committed together (group commit): each runs inside
// its own savepoint, so it still keeps or drops its writes alone, and one commit serves them all.
// A batch holding a durable transaction is flushed to disk before anyone is answered; a batch of
// telemetry only reaches the WAL, which a crash of the process does not lose.
class SqliteDatabase final : public Database {
 public:
  static platform::IoResult<std::unique_ptr<SqliteDatabase>> Open(const std::filesystem::path& file);
  ~SqliteDatabase() override;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  std::string_view Kind() const override { return "sqlite"; }
  platform::IoStatus Transaction(const Work& work, Mode mode = Mode::Durable) override;

 private:
  class Session;
  struct Pending;
  SqliteDatabase() = default;
  void RunBatch(const std::vector<Pending*>& batch);
  platform::IoStatus Exec(const char* sql);
  platform::IoResult<sqlite3_stmt*> Prepare(std::string_view sql);

  sqlite3* _db = nullptr;
  // Guards the queue; only the thread leading a batch touches the connection.
  std::mutex _mutex;
  std::vector<Pending*> _queue;
  bool _leading = false;
  // The connection's current synchronous setting: FULL for durable batches, else NORMAL.
  bool _syncFull = false;
  std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace orvane::server
