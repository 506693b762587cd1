#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/io/IoResult.h"
#include "server/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::server {

// One SQLite file in WAL mode behind one connection. Transactions take turns on a mutex: the
// file has a single writer anyway, and one connection keeps the prepared statements warm.
class SqliteDatabase final : public Database {
 public:
  static platform::IoResult<std::unique_ptr<SqliteDatabase>> Open(const std::filesystem::path& file);
  ~SqliteDatabase() override;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  std::string_view Kind() const override { return "sqlite"; }
  platform::IoStatus Transaction(const Work& work, bool exclusive = false) override;

 private:
  class Session;
  SqliteDatabase() = default;
  platform::IoStatus Exec(const char* sql);
  platform::IoResult<sqlite3_stmt*> Prepare(std::string_view sql);

  sqlite3* _db = nullptr;
  std::mutex _mutex;
  std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace orvane::server
