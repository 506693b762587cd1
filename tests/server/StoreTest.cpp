/*
 * Tests the store directly on a temporary SQLite file, without a server process. One test drives
 * transactions from many threads and compares the surviving rows with a count worked out in
 * advance, one steps a replay window through chosen times, and one opens the same file twice to
 * see that the schema is not set up again. The temporary folder is declared before the store in
 * each test, so the store closes first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendTestWorld.h"
#include "server/SqliteDatabase.h"
#include "server/Store.h"

namespace orvane::servertest {
namespace {

using server::Database;
using server::SqlSession;
using server::Store;

std::unique_ptr<Store> OpenSqlite(const backendtest::BackendTempDir& dir, std::int64_t window = 60) {
  auto store = server::OpenStore("sqlite:" + (dir.Path() / "store.sqlite").string(), window, 1);
  // ASSERT cannot be used in a function that returns a value, so callers check the returned
  // pointer themselves.
  EXPECT_TRUE(store.ok()) << store.error;
  return std::move(store.value);
}

// Transactions from many threads share commits; each still keeps or drops its own writes.
TEST(StoreTest, GroupedTransactionsKeepOrDropTheirOwnWrites) {
  backendtest::BackendTempDir dir;
  auto store = OpenSqlite(dir);
  ASSERT_TRUE(store);
  Database& db = store->database();
  ASSERT_TRUE(db.Transaction([](SqlSession& s) {
                  s.Query("CREATE TABLE t (n BIGINT PRIMARY KEY)");
                  return Database::Outcome::Commit;
                }).ok());
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Threads get separate key ranges, as i stays below 1000: thread 3 at i = 10 inserts 3010.
        // A duplicate can thus come only from the second insert below.
        const std::int64_t n = t * 1000 + i;
        // Every 7th rolls back, every 11th fails half-way (a duplicate key).
        auto status = db.Transaction([&](SqlSession& s) {
          s.Query("INSERT INTO t (n) VALUES ($1)", {n});
          if (i % 11 == 10) s.Query("INSERT INTO t (n) VALUES ($1)", {n});
          // The result of the duplicate insert is ignored and Commit returned, so the transaction
          // itself has to report the failure. A requested rollback must report success, or the
          // failure count below is off.
          return i % 7 == 6 ? Database::Outcome::Rollback : Database::Outcome::Commit;
        });
        if (!status.ok()) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  int expectedRows = 0;
  int expectedFailures = 0;
  for (int i = 0; i < 50; ++i) {
    // Of 0..49, four fail (10, 21, 32, 43) and seven roll back (6, 13, up to 48), with no overlap,
    // which leaves 39. Over 16 threads that is 64 failures and 624 rows.
    if (i % 11 == 10) {
      ++expectedFailures;
    } else if (i % 7 != 6) {
      ++expectedRows;
    }
  }
  EXPECT_EQ(failures.load(), 16 * expectedFailures);
  std::string count;
  db.Transaction([&](SqlSession& s) {
    auto rows = s.Query("SELECT COUNT(*) FROM t");
    if (rows.ok()) count = rows.value[0][0].value_or("");
    return Database::Outcome::Rollback;
  });
  EXPECT_EQ(count, std::to_string(16 * expectedRows));
}

TEST(StoreTest, SaltIsRefusedWithinTheWindowOnlyAndPerPlayer) {
  backendtest::BackendTempDir dir;
  auto store = OpenSqlite(dir, 60);
  ASSERT_TRUE(store);
  const Store::LevelEvent event{"start", std::string("111"), 1, 4, std::nullopt};
  struct Step {
    const char* name;
    const char* key;
    std::int64_t now;
    Store::Claim claim;
  };
  // Times are passed in, so nothing waits. The window includes its end: 1060 - 1000 = 60 is
  // refused, 61 is accepted. The refused tries do not extend it, but the acceptance at 1061 starts
  // a new one.
  for (const Step& step : {
           Step{"first use", "player:111", 1000, Store::Claim::Accepted},
           Step{"again at once", "player:111", 1001, Store::Claim::Replayed},
           Step{"another player", "player:222", 1002, Store::Claim::Accepted},
           Step{"just inside the window", "player:111", 1060, Store::Claim::Replayed},
           Step{"after the window", "player:111", 1061, Store::Claim::Accepted},
           Step{"and refused again from then", "player:111", 1062, Store::Claim::Replayed},
       }) {
    SCOPED_TRACE(step.name);
    auto claim = store->RecordLevelEvent({step.key, "5", "127.0.0.1", step.now}, event);
    ASSERT_TRUE(claim.ok()) << claim.error;
    EXPECT_EQ(claim.value, step.claim);
  }
  auto counts = store->Count();
  ASSERT_TRUE(counts.ok());
  EXPECT_EQ(counts.value.levelEvents, 3);
  // Pruning forgets only what the window no longer covers.
  auto pruned = store->PruneSalts(1061 + 60);
  ASSERT_TRUE(pruned.ok());
  // At 1121 the entry of player:222 from 1002 is 119 seconds old and goes; that of player:111,
  // renewed at 1061, is exactly 60 old and stays.
  EXPECT_EQ(pruned.value, 1);
}

TEST(StoreTest, MigrationsRunOnceAcrossOpens) {
  backendtest::BackendTempDir dir;
  for (int open = 0; open < 2; ++open) {
    // The store closes at the end of each round, so the second round opens a file that already has
    // its schema.
    auto store = OpenSqlite(dir);
    ASSERT_TRUE(store);
    std::string versions;
    store->database().Transaction([&](SqlSession& s) {
      auto rows = s.Query("SELECT COUNT(*) FROM schema_migrations");
      if (rows.ok()) versions = rows.value[0][0].value_or("");
      return Database::Outcome::Rollback;
    });
    EXPECT_EQ(versions, "1");
  }
}

}  // namespace
}  // namespace orvane::servertest
