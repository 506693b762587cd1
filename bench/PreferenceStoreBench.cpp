// One preference Save of a 1 KB record against a bare SQLite transaction writing the same bytes
// with the same durability settings (the baseline), plus SHA-256 of those bytes for the record
// save benchmarks to compare against.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "platform/io/PreferenceStore.h"
#include "platform/io/Sha256Hasher.h"

namespace {

using orvane::platform::PreferenceStore;
using orvane::platform::Sha256Hasher;

// All three benchmarks write or hash this many bytes per iteration, so their bytes-per-second
// figures compare directly.
constexpr std::size_t kRecordSize = 1024;

// Owns one temporary directory. If creation fails, path stays empty and the destructor removes
// nothing.
class BenchDir {
 public:
  BenchDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~BenchDir() {
    // The error_code overload reports a failed removal through ec instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// Changes one byte per call so every save really writes.
void Touch(std::string& record, std::size_t iteration) { record[iteration % record.size()] ^= 1; }

void BM_PreferenceStoreSave1KB(benchmark::State& state) {
  // Declared before the store, so it is destroyed after it: the store goes away first, then its
  // directory is deleted.
  BenchDir dir;
  PreferenceStore store = PreferenceStore::OpenInDataDir(dir.path);
  if (!store.IsPersistent()) {
    state.SkipWithError("cannot open the preference file");
    return;
  }
  std::string record(kRecordSize, 'r');
  std::size_t iteration = 0;
  for (auto _ : state) {
    // Iteration 0 flips byte 0 from 'r' to 's'; iteration 1024 comes back to byte 0 and flips it
    // to 'r' again.
    Touch(record, iteration++);
    store.SetString("current_user", record);
    if (!store.Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordSize));
}
BENCHMARK(BM_PreferenceStoreSave1KB);

void BM_BareSqliteTransaction1KB(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  if (sqlite3_open((dir.path / "bare.sqlite").c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                   "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open the baseline database");
    // sqlite3_open usually hands back a handle even when it fails, so the error path closes it
    // too; closing null does nothing.
    sqlite3_close(db);
    return;
  }
  // Prepared once outside the loop, so the timing leaves out SQL parsing and planning.
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES('current_user', 2, ?1)", -1, &upsert,
                     nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  std::string record(kRecordSize, 'r');
  std::size_t iteration = 0;
  for (auto _ : state) {
    Touch(record, iteration++);
    sqlite3_step(begin);
    sqlite3_reset(begin);
    // SQLITE_STATIC makes SQLite read the record in place without copying it. The bytes must stay
    // unchanged until the upsert has stepped, and the next Touch comes only after that.
    sqlite3_bind_text(upsert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (sqlite3_step(commit) != SQLITE_DONE) {
      state.SkipWithError("commit failed");
      break;
    }
    sqlite3_reset(commit);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordSize));
  // Statements are finalized before the close, because sqlite3_close refuses with SQLITE_BUSY
  // while any are left.
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteTransaction1KB);

void BM_Sha256Of1KB(benchmark::State& state) {
  // One hasher serves every iteration, so its construction is not timed.
  Sha256Hasher hasher;
  std::string record(kRecordSize, 'r');
  std::size_t iteration = 0;
  for (auto _ : state) {
    Touch(record, iteration++);
    benchmark::DoNotOptimize(hasher.Hex(record));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordSize));
}
BENCHMARK(BM_Sha256Of1KB);

}  // namespace
