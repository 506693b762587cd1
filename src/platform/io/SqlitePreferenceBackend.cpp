/*
 * Stores preferences in one SQLite table, a row per key with its kind and value. Open creates the
 * folder and file, configures the connection, creates the table and only then prepares the
 * statements that later calls reuse, since they cannot be prepared without the table. LoadAll
 * reads the rows and skips those it cannot interpret. Commit runs its deletes and writes between
 * BEGIN and COMMIT, and a failing step goes to Fail, which rolls back an open transaction.
 */
#include "platform/io/SqlitePreferenceBackend.h"

#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace orvane::platform {

namespace {

// Stored in the `kind` column; the values are part of the file format.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

constexpr int kBusyTimeoutMs = 2000;

// SQLite allocates the message, so it is copied first and then released with sqlite3_free.
IoStatus Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return IoStatus::Failure(std::move(error));
  }
  return IoStatus::Success();
}

}  // namespace

IoResult<std::shared_ptr<SqlitePreferenceBackend>> SqlitePreferenceBackend::Open(const std::filesystem::path& file) {
  using Result = IoResult<std::shared_ptr<SqlitePreferenceBackend>>;
  // A bare name such as "prefs.sqlite" has no parent, and create_directories reports an error for
  // an empty path.
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Result::Failure("cannot create the folder: " + ec.message());
  }
  std::shared_ptr<SqlitePreferenceBackend> backend(new SqlitePreferenceBackend());
  backend->_path = file;
  int rc = sqlite3_open_v2(file.c_str(), &backend->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // A failed open normally still yields a handle, which carries the message and is closed by the
    // destructor. It is null only when SQLite could not allocate one.
    std::string error = backend->_db != nullptr ? sqlite3_errmsg(backend->_db) : sqlite3_errstr(rc);
    return Result::Failure(std::move(error));
  }
  sqlite3_busy_timeout(backend->_db, kBusyTimeoutMs);
  // WAL: a commit is one append plus one sync. Where WAL is unavailable SQLite keeps its rollback
  // journal, which is just as atomic. Either way, this is the first read of the file, so it also
  // refuses a file that is not a database.
  if (IoStatus status = Exec(backend->_db, "PRAGMA journal_mode=WAL"); !status.ok()) {
    return Result::Failure(std::move(status.error));
  }
  // FULL: a commit that returned is on disk, even after a power cut.
  if (IoStatus status = Exec(backend->_db, "PRAGMA synchronous=FULL"); !status.ok()) {
    return Result::Failure(std::move(status.error));
  }
  // The value column has no declared type, so SQLite converts nothing on insert and an integer,
  // real or text stays what it was bound as. It has no NOT NULL because a NaN ends up there as
  // NULL.
  if (IoStatus status = Exec(backend->_db,
                             "CREATE TABLE IF NOT EXISTS preferences("
                             "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
      !status.ok()) {
    return Result::Failure(std::move(status.error));
  }
  if (IoStatus status = backend->Prepare(); !status.ok()) return Result::Failure(std::move(status.error));
  return Result::Success(std::move(backend));
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() {
  // Statements go before the connection, which would otherwise linger after sqlite3_close_v2 until
  // the last one is finalized. Finalizing a null statement does nothing, so a Prepare that stopped
  // halfway is covered.
  for (sqlite3_stmt* statement : {_begin, _commit, _rollback, _upsert, _delete, _clear, _select}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(_db);
}

IoStatus SqlitePreferenceBackend::Prepare() {
  struct Statement {
    sqlite3_stmt** target;
    const char* sql;
  };
  // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens before any
  // row is changed and not in the middle of the batch.
  const Statement statements[] = {
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
      {&_upsert, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&_delete, "DELETE FROM preferences WHERE key = ?1"},
      {&_clear, "DELETE FROM preferences"},
      {&_select, "SELECT key, kind, value FROM preferences"},
  };
  for (const Statement& s : statements) {
    if (sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK) {
      return IoStatus::Failure(sqlite3_errmsg(_db));
    }
  }
  return IoStatus::Success();
}

IoStatus SqlitePreferenceBackend::Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  // The message is read before the reset, while it still belongs to this step. The reset is needed
  // before parameters can be bound again, and clearing the bindings drops pointers into the
  // caller's strings.
  IoStatus status = rc == SQLITE_DONE || rc == SQLITE_ROW ? IoStatus::Success() : IoStatus::Failure(sqlite3_errmsg(_db));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return status;
}

IoStatus SqlitePreferenceBackend::Fail(const char* what, const IoStatus& cause) {
  // Autocommit is off only inside a transaction. A failed BEGIN never opened one, and SQLite rolls
  // back by itself after some errors, such as a full disk. A transaction left open here would make
  // the next BEGIN fail.
  if (!sqlite3_get_autocommit(_db)) Step(_rollback);
  return IoStatus::Failure(std::string(what) + ": " + cause.error);
}

IoResult<PreferenceMap> SqlitePreferenceBackend::LoadAll() {
  PreferenceMap values;
  int rc;
  while ((rc = sqlite3_step(_select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(_select, 0)));
    int kind = sqlite3_column_int(_select, 1);
    int type = sqlite3_column_type(_select, 2);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(_select, 2);
      // A stored 3000000000 does not fit and is skipped with the warning below, not wrapped to a
      // negative number.
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
        continue;
      }
    } else if (kind == kKindFloat && type == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
      continue;
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      double v = sqlite3_column_double(_select, 2);
      // Infinities pass and stay infinite as floats. A finite value beyond the float range, such
      // as 1e300, is skipped.
      if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
        values.insert_or_assign(std::move(key), static_cast<float>(v));
        continue;
      }
    } else if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
      // Read as text so the byte count is that of the text form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 2));
      std::string value(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(_select, 2)));
      values.insert_or_assign(std::move(key), std::move(value));
      continue;
    }
    // Reached when kind and column type disagree or the number does not fit. The row is left out
    // and loading goes on with the next.
    Log::Global().Warning("PreferenceStore: skipping the unreadable entry \"" + key + "\"");
  }
  // Taken before the reset, as in Step. An empty string marks a loop that ended normally.
  std::string error = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(_db));
  sqlite3_reset(_select);
  if (!error.empty()) return IoResult<PreferenceMap>::Failure(std::move(error));
  return IoResult<PreferenceMap>::Success(std::move(values));
}

IoStatus SqlitePreferenceBackend::Commit(const PreferenceChanges& changes) {
  if (changes.Empty()) return IoStatus::Success();
  if (IoStatus step = Step(_begin); !step.ok()) return Fail("cannot begin a transaction", step);
  // Clearing comes before the entries, or it would remove the rows just written.
  if (changes.ClearAll) {
    if (IoStatus step = Step(_clear); !step.ok()) return Fail("cannot clear the preferences", step);
  }
  for (const auto& [key, value] : changes.Entries) {
    if (!value) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds because the key
      // lives in changes, and Step clears the binding before Commit returns.
      sqlite3_bind_text64(_delete, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (IoStatus step = Step(_delete); !step.ok()) return Fail("cannot delete an entry", step);
      continue;
    }
    sqlite3_bind_text64(_upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int32_t>(&*value)) {
      sqlite3_bind_int(_upsert, 2, kKindInt);
      sqlite3_bind_int64(_upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&*value)) {
      sqlite3_bind_int(_upsert, 2, kKindFloat);
      // Each float fits a double exactly, so the cast back in LoadAll gives the same float.
      sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
    } else {
      const auto& s = std::get<std::string>(*value);
      sqlite3_bind_int(_upsert, 2, kKindString);
      sqlite3_bind_text64(_upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (IoStatus step = Step(_upsert); !step.ok()) return Fail("cannot write an entry", step);
  }
  if (IoStatus step = Step(_commit); !step.ok()) return Fail("cannot commit", step);
  return IoStatus::Success();
}

}  // namespace orvane::platform
