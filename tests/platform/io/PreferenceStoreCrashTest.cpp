#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include <sqlite3.h>

#include "IoTempDir.h"

namespace orvane::platform {
namespace {

using iotest::IoTempDir;

constexpr int kKeys = 48;

std::string Payload(int generation, int key) {
  return std::string(200, static_cast<char>('a' + (generation + key) % 26)) + std::to_string(generation);
}

// One complete state per generation, touching every kind of change a Save carries: overwrites,
// type changes, deletes and (every fourth generation) DeleteAll.
void WriteGeneration(PreferenceStore& store, int generation) {
  if (generation % 4 == 0) store.DeleteAll();
  if (generation % 4 == 1) store.SetString("stale", "from " + std::to_string(generation));
  store.SetInt("gen", generation);
  store.SetFloat("half", static_cast<float>(generation) * 0.5f);
  for (int i = 0; i < kKeys; ++i) store.SetString("k" + std::to_string(i), Payload(generation, i));
  if (generation % 2 == 1) {
    store.SetInt("odd", generation);
    store.DeleteKey("even");
  } else {
    store.SetString("even", std::to_string(generation));
    store.DeleteKey("odd");
  }
}

// Empty when the store holds exactly the state WriteGeneration(generation) leaves.
std::string MismatchWithGeneration(const PreferenceStore& store, int generation) {
  if (store.GetFloat("half", -1) != static_cast<float>(generation) * 0.5f) return "half";
  for (int i = 0; i < kKeys; ++i) {
    if (store.GetString("k" + std::to_string(i)) != Payload(generation, i)) return "k" + std::to_string(i);
  }
  if (store.HasKey("stale") != (generation % 4 != 0)) return "stale";
  if (generation % 2 == 1 && (store.GetInt("odd") != generation || store.HasKey("even"))) return "odd";
  if (generation % 2 == 0 && (store.GetString("even") != std::to_string(generation) || store.HasKey("odd"))) {
    return "even";
  }
  return {};
}

enum class ChildMode { SaveOnceThenWriteWithoutSaving, SaveForever };

// The child reports each generation number on the pipe once it is written (and, when saving,
// once Save returned). It never returns into the test framework.
[[noreturn]] void RunChild(const std::filesystem::path& dataDir, ChildMode mode, int reportFd) {
  PreferenceStore store = PreferenceStore::OpenInDataDir(dataDir);
  if (!store.IsPersistent()) ::_exit(3);
  for (int generation = 1;; ++generation) {
    WriteGeneration(store, generation);
    bool save = mode == ChildMode::SaveForever || generation == 1;
    if (save && !store.Save()) ::_exit(4);
    if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(5);
    if (!save) {
      for (;;) ::pause();
    }
  }
}

class PreferenceStoreCrash : public ::testing::Test {
 protected:
  // Starts a child, waits until it reported `reported` generations, lets it run `delayUs` more,
  // kills it with SIGKILL and returns the last generation it reported.
  int RunAndKill(ChildMode mode, int reported, int delayUs) {
    int fds[2];
    if (::pipe(fds) != 0) {
      ADD_FAILURE() << "pipe";
      return -1;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      RunChild(_dir.Path(), mode, fds[1]);
    }
    ::close(fds[1]);
    int last = 0;
    while (pid > 0 && last < reported) {
      pollfd poller{fds[0], POLLIN, 0};
      int generation = 0;
      if (::poll(&poller, 1, 5000) <= 0 || ::read(fds[0], &generation, sizeof generation) != sizeof generation) {
        ADD_FAILURE() << "child stopped reporting";
        break;
      }
      last = generation;
    }
    if (delayUs > 0) ::usleep(static_cast<useconds_t>(delayUs));
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    }
    // Saves that returned before the kill landed.
    int generation = 0;
    while (::read(fds[0], &generation, sizeof generation) == sizeof generation) last = generation;
    ::close(fds[0]);
    return last;
  }

  void ExpectIntactDatabase() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_dir.Path() / PreferenceStore::FileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
  }

  IoTempDir _dir;
};

TEST_F(PreferenceStoreCrash, KillAfterUnsavedWritesLeavesTheLastSave) {
  ASSERT_EQ(RunAndKill(ChildMode::SaveOnceThenWriteWithoutSaving, 2, 0), 2);
  PreferenceStore store = PreferenceStore::OpenInDataDir(_dir.Path());
  EXPECT_EQ(store.GetInt("gen"), 1);
  EXPECT_EQ(MismatchWithGeneration(store, 1), "");
  ExpectIntactDatabase();
}

TEST_F(PreferenceStoreCrash, KillDuringRepeatedSavesLeavesOneWholeSave) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay(0, 3000);
  for (int round = 0; round < 4; ++round) {
    // Each round writes over the file the previous kill left behind, as a restarted game would.
    const int reported = RunAndKill(ChildMode::SaveForever, 3, delay(random));
    PreferenceStore store = PreferenceStore::OpenInDataDir(_dir.Path());
    const int generation = store.GetInt("gen", -1);
    // A Save that returned is durable; the kill may also land after a commit but before its report.
    EXPECT_GE(generation, reported) << "round " << round;
    EXPECT_LE(generation, reported + 1) << "round " << round;
    EXPECT_EQ(MismatchWithGeneration(store, generation), "") << "round " << round << ", generation " << generation;
  }
  ExpectIntactDatabase();
}

}  // namespace
}  // namespace orvane::platform
