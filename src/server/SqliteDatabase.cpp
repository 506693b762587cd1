/*
 * Runs the transactions of many threads over one SQLite connection. Transaction queues the
 * caller's work, and one waiting thread at a time leads: it takes a batch off the queue and hands
 * it to RunBatch, which gives each work its own Session and commits once for all. Results travel
 * back through the Pending records. The connection, the statement cache and the sync setting are
 * used without a lock during a batch, so they rely on there being a single leader.
 */
#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>

namespace orvane::server {

using platform::IoResult;
using platform::IoStatus;

// What a work sees as its SQL session. The first error sticks: later queries return it without
// running, so a work may ignore single results and RunBatch still finds the failure through Error.
class SqliteDatabase::Session final : public SqlSession {
 public:
  explicit Session(SqliteDatabase& db) : _db(db) {}

  IoResult<SqlRows> Query(std::string_view sql, std::initializer_list<SqlValue> params) override {
    if (!_error.empty()) return IoResult<SqlRows>::Failure(_error);
    IoResult<SqlRows> result = Run(sql, params);
    if (!result.ok()) _error = result.error;
    return result;
  }

  const std::string& Error() const { return _error; }

 private:
  IoResult<SqlRows> Run(std::string_view sql, std::initializer_list<SqlValue> params) {
    IoResult<sqlite3_stmt*> prepared = _db.Prepare(sql);
    if (!prepared.ok()) return IoResult<SqlRows>::Failure(prepared.error);
    sqlite3_stmt* statement = prepared.value;
    // The statement comes from the cache and may hold state from its last use. Clearing the
    // bindings makes a placeholder without a value read as NULL, not as an earlier caller's data.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    int index = 0;
    for (const SqlValue& value : params) {
      ++index;
      // Placeholders are named $1, $2, ...; SQLite numbers them by first appearance, so look
      // each one up by its name.
      const std::string name = "$" + std::to_string(index);
      // For "SET last_seen = $2 WHERE id = $1", $2 has slot 1 and $1 has slot 2, so binding by
      // position would swap the two.
      int slot = sqlite3_bind_parameter_index(statement, name.c_str());
      // A value whose placeholder does not occur in the SQL is skipped.
      if (slot == 0) continue;
      int rc = std::visit(
          [&](const auto& v) -> int {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
              return sqlite3_bind_null(statement, slot);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
              return sqlite3_bind_int64(statement, slot, v);
            } else {
              // SQLITE_TRANSIENT makes SQLite copy the text, so the parameter need not outlive
              // this call.
              return sqlite3_bind_text(statement, slot, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
          },
          value);
      if (rc != SQLITE_OK) return IoResult<SqlRows>::Failure(std::string("sqlite bind: ") + sqlite3_errmsg(_db._db));
    }
    SqlRows rows;
    for (;;) {
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // The message is copied before the reset, since later calls on the connection can replace
        // it.
        std::string error = std::string("sqlite: ") + sqlite3_errmsg(_db._db);
        sqlite3_reset(statement);
        return IoResult<SqlRows>::Failure(error);
      }
      const int columns = sqlite3_column_count(statement);
      SqlRow row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // NULL is tested first, because sqlite3_column_text would return a null pointer for it.
        // Other values come back as text: the integer 42 becomes "42".
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return IoResult<SqlRows>::Success(std::move(rows));
  }

  SqliteDatabase& _db;
  std::string _error;
};

IoResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::Open(const std::filesystem::path& file) {
  using Result = IoResult<std::unique_ptr<SqliteDatabase>>;
  std::unique_ptr<SqliteDatabase> db(new SqliteDatabase());
  // NOMUTEX turns off SQLite's own locking of the connection, so the one-leader rule in
  // Transaction is what keeps threads apart.
  int rc = sqlite3_open_v2(file.c_str(), &db->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // A failed open usually still leaves a handle, which carries the message and is closed by the
  // destructor; it is null only when memory ran out.
  if (rc != SQLITE_OK) {
    std::string error = "cannot open the SQLite store " + file.string() + ": " +
                        (db->_db != nullptr ? sqlite3_errmsg(db->_db) : sqlite3_errstr(rc));
    return Result::Failure(error);
  }
  // Another process (the operator's --set-gold) may hold the write lock for a moment.
  sqlite3_busy_timeout(db->_db, 5000);
  // The NORMAL setting here must agree with _syncFull starting as false, because RunBatch changes
  // the setting only when the two differ.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
    if (IoStatus status = db->Exec(pragma); !status.ok()) {
      return Result::Failure("SQLite store " + file.string() + ": " + status.error);
    }
  }
  return Result::Success(std::move(db));
}

// Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
// ones.
SqliteDatabase::~SqliteDatabase() {
  for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
  if (_db != nullptr) sqlite3_close(_db);
}

IoStatus SqliteDatabase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    return IoStatus::Failure(error);
  }
  return IoStatus::Success();
}

// Compiles each distinct SQL text once and keeps it until the destructor. Values therefore belong
// in parameters; written into the text, each new value would add another cache entry.
IoResult<sqlite3_stmt*> SqliteDatabase::Prepare(std::string_view sql) {
  if (auto it = _statements.find(sql); it != _statements.end()) return IoResult<sqlite3_stmt*>::Success(it->second);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    return IoResult<sqlite3_stmt*>::Failure(std::string("sqlite prepare: ") + sqlite3_errmsg(_db));
  }
  _statements.emplace(std::string(sql), statement);
  return IoResult<sqlite3_stmt*>::Success(statement);
}

// Lives on the stack of the thread waiting in Transaction, which does not return before done is
// set, so the pointers in the queue and the batch stay valid.
struct SqliteDatabase::Pending {
  const Work* work = nullptr;
  Mode mode = Mode::Durable;
  IoStatus result;
  bool done = false;
  // Handed the connection to run the next batch.
  bool lead = false;
  // Each waiter sleeps on its own, so a finished batch wakes only its own threads.
  std::condition_variable wake;
};

// The first caller leads at once. If B and C arrive while A's batch runs, A then hands the lead to
// B, whose batch holds both, and C wakes with its result ready. A work may thus run on another
// caller's thread, and it must not call Transaction itself, since the leader would then wait for
// itself.
IoStatus SqliteDatabase::Transaction(const Work& work, Mode mode) {
  // A batch holds the write lock from its BEGIN IMMEDIATE, so every transaction is exclusive.
  constexpr std::size_t MaxBatch = 256;
  Pending mine;
  mine.work = &work;
  mine.mode = mode;
  std::unique_lock lock(_mutex);
  _queue.push_back(&mine);
  if (!_leading) {
    _leading = true;
    mine.lead = true;
  }
  while (!mine.done && !mine.lead) mine.wake.wait(lock);
  if (mine.done) return mine.result;

  // The leader is the front of the queue, so its own work is in the batch.
  const std::size_t take = std::min(_queue.size(), MaxBatch);
  std::vector<Pending*> batch(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(take));
  _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(take));
  // Callers can queue up while the batch runs, and they form the next one.
  lock.unlock();
  RunBatch(batch);
  lock.lock();
  for (Pending* pending : batch) {
    // Set and signalled under the lock, because a waiter that sees done returns and destroys its
    // Pending.
    pending->done = true;
    if (pending != &mine) pending->wake.notify_one();
  }
  if (_queue.empty()) {
    _leading = false;
  } else {
    // _leading stays true during the handover, so a newcomer cannot start a second batch.
    _queue.front()->lead = true;
    _queue.front()->wake.notify_one();
  }
  return mine.result;
}

void SqliteDatabase::RunBatch(const std::vector<Pending*>& batch) {
  // One work that is not Relaxed makes the whole batch durable.
  const bool durable =
      std::any_of(batch.begin(), batch.end(), [](const Pending* p) { return p->mode != Mode::Relaxed; });
  // Must come before BEGIN, as SQLite does not change this setting inside a transaction. Failing
  // to go down to NORMAL is harmless, because FULL is the stricter one; failing to go up refuses
  // the batch below.
  if (durable != _syncFull) {
    if (Exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL").ok()) _syncFull = durable;
  }
  if (durable && !_syncFull) {
    for (Pending* pending : batch) pending->result = IoStatus::Failure("sqlite: cannot make the commit durable");
    return;
  }
  if (IoStatus begun = Exec("BEGIN IMMEDIATE"); !begun.ok()) {
    for (Pending* pending : batch) pending->result = IoStatus::Failure("sqlite begin: " + begun.error);
    return;
  }
  for (Pending* pending : batch) {
    if (IoStatus saved = Exec("SAVEPOINT work"); !saved.ok()) {
      pending->result = IoStatus::Failure("sqlite savepoint: " + saved.error);
      continue;
    }
    Session session(*this);
    Outcome outcome = (*pending->work)(session);
    // A session error drops the work even if it returned Commit. A rollback the work chose itself
    // counts as success.
    if (!session.Error().empty() || outcome == Outcome::Rollback) {
      // ROLLBACK TO undoes the writes but leaves the savepoint in place, so the RELEASE below is
      // needed on both paths.
      Exec("ROLLBACK TO work");
      pending->result = session.Error().empty() ? IoStatus::Success() : IoStatus::Failure(session.Error());
    } else {
      pending->result = IoStatus::Success();
    }
    Exec("RELEASE work");
  }
  // Nothing in the batch is stored if the commit fails, so each success so far turns into a
  // failure; works that had already failed keep their own error.
  if (IoStatus committed = Exec("COMMIT"); !committed.ok()) {
    Exec("ROLLBACK");
    for (Pending* pending : batch) {
      if (pending->result.ok()) pending->result = IoStatus::Failure("sqlite commit: " + committed.error);
    }
  }
}

}  // namespace orvane::server
