#pragma once

#include <filesystem>
#include <memory>

#include "platform/io/IPreferenceBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::platform {

// Saved preferences in one SQLite file. Each Commit is one transaction in WAL mode with
// synchronous=FULL: once it returns the entries survive a crash or power loss, and a process
// killed part-way through leaves the previous commit intact.
class SqlitePreferenceBackend : public IPreferenceBackend {
 public:
  // Opens or creates the file, creating missing folders. Refuses a file that is not a
  // preference database instead of overwriting it.
  static IoResult<std::shared_ptr<SqlitePreferenceBackend>> Open(const std::filesystem::path& file);

  ~SqlitePreferenceBackend() override;
  SqlitePreferenceBackend(const SqlitePreferenceBackend&) = delete;
  SqlitePreferenceBackend& operator=(const SqlitePreferenceBackend&) = delete;

  IoResult<PreferenceMap> LoadAll() override;
  IoStatus Commit(const PreferenceChanges& changes) override;
  bool IsPersistent() const override { return true; }

  const std::filesystem::path& Path() const { return _path; }

 private:
  SqlitePreferenceBackend() = default;

  IoStatus Prepare();
  IoStatus Step(sqlite3_stmt* statement);
  IoStatus Fail(const char* what, const IoStatus& cause);

  std::filesystem::path _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _clear = nullptr;
  sqlite3_stmt* _select = nullptr;
};

}  // namespace orvane::platform
