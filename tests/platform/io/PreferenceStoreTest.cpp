/*
 * Exercises a key-value store that answers reads from its own copy and passes changes to a backend
 * only on Save. The parameterised cases run once over a shared memory backend and once over a
 * SQLite file, writing with one store and checking with a second on the same storage. The later
 * cases deal with files and failures: an unreadable file, a path that cannot be created, and a
 * backend that refuses to load or commit. They read the global log through a capture object, so a
 * failure must be reported as well as survived.
 */
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IoTempDir.h"
#include "platform/core/Log.h"
#include "platform/io/MemoryPreferenceBackend.h"

namespace orvane::platform {
namespace {

using iotest::IoTempDir;

// Every behaviour is checked on both backends; "reopening" means a new store on the same storage,
// as the next run of the game would see it.
class PreferenceStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Both branches lead back to storage that outlives the returned store: the shared backend object
  // or the file in the fixture's directory. Only what an earlier store saved is visible in the new
  // one.
  PreferenceStore Reopen() {
    if (GetParam() == "memory") return PreferenceStore(_memory);
    return PreferenceStore::OpenInDataDir(_dir.Path());
  }

  // Both members belong to the fixture, which GoogleTest builds anew for each test, so every test
  // starts with empty storage.
  IoTempDir _dir;
  std::shared_ptr<MemoryPreferenceBackend> _memory = std::make_shared<MemoryPreferenceBackend>();
};

TEST_P(PreferenceStoreTest, ReadsSeeWritesAtOnceAndMismatchedTypesGiveTheDefault) {
  PreferenceStore store = Reopen();
  EXPECT_EQ(store.IsPersistent(), GetParam() == "sqlite");
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_FALSE(store.HasKey("missing"));

  store.SetInt("level", 12);
  store.SetFloat("volume", 0.8f);
  store.SetString("current_user", "{\"Gold\":50}");
  EXPECT_EQ(store.GetInt("level"), 12);
  EXPECT_EQ(store.GetFloat("volume"), 0.8f);
  EXPECT_EQ(store.GetString("current_user"), "{\"Gold\":50}");

  // An int is not turned into text, nor a float into an int: the caller's default comes back
  // although the key exists.
  EXPECT_EQ(store.GetString("level", "dflt"), "dflt");
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  EXPECT_EQ(store.GetFloat("current_user", 2.5f), 2.5f);

  // Setting another type replaces the entry.
  store.SetString("level", "twelve");
  // Had the int 12 survived beside the new text, this would give 12 instead of -1.
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_EQ(store.GetString("level"), "twelve");

  store.DeleteKey("level");
  EXPECT_FALSE(store.HasKey("level"));
  // Deleting an unknown key must simply do nothing, so there is no result to check.
  store.DeleteKey("never-there");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("volume"));
  EXPECT_FALSE(store.HasKey("current_user"));
}

// One store stays open while others are opened on its storage, which shows at each stage what has
// really been committed.
TEST_P(PreferenceStoreTest, SaveCommitsAllChangesAndNothingElseReachesStorage) {
  PreferenceStore store = Reopen();
  store.SetString("a", "1");
  store.SetInt("b", 2);
  EXPECT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());

  store.SetString("c", "3");
  store.DeleteKey("a");
  {
    // The second store still sees the state of the first save: "a" is present and "c" is unknown,
    // although the first store has already changed both.
    PreferenceStore next = Reopen();
    EXPECT_EQ(next.GetString("a"), "1");
    EXPECT_EQ(next.GetInt("b"), 2);
    EXPECT_FALSE(next.HasKey("c"));
  }
  ASSERT_TRUE(store.Save());
  {
    PreferenceStore next = Reopen();
    EXPECT_FALSE(next.HasKey("a"));
    EXPECT_EQ(next.GetString("c"), "3");
  }

  // The order counts: the clear must remove the stored "b" and "c" but spare "d", which was set
  // after it. A commit that wrote entries first and cleared second would lose "d".
  store.DeleteAll();
  store.SetInt("d", 4);
  ASSERT_TRUE(store.Save());
  PreferenceStore next = Reopen();
  EXPECT_FALSE(next.HasKey("b"));
  EXPECT_FALSE(next.HasKey("c"));
  EXPECT_EQ(next.GetInt("d"), 4);
}

TEST_P(PreferenceStoreTest, SavedValuesReadBackExactly) {
  // The length is given because construction from the bare literal would stop at the NUL and hold
  // just "a".
  const std::string withNul("a\0b", 3);
  // The quote and the SQL text must be stored as plain key characters; if they were pasted into a
  // statement, the save or the later read would go wrong.
  const std::string hostileKey = "x'); DROP TABLE preferences; --";
  const std::string big(200000, 'z');
  {
    // The writing store is gone before the reading one opens, so the values below can come from
    // storage alone.
    PreferenceStore store = Reopen();
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetFloat("f", 0.8f);
    store.SetFloat("negzero", -0.0f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("nul", withNul);
    store.SetString("utf8", "Zo\xc3\xab \xf0\x9f\x9a\x97");
    store.SetString("empty", "");
    store.SetString(hostileKey, "v");
    store.SetString("", "empty key");
    store.SetString("big", big);
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store = Reopen();
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.GetFloat("f"), 0.8f);
  // Negative zero equals positive zero, so only the sign bit tells them apart. The positive
  // default makes a missing entry fail too.
  EXPECT_TRUE(std::signbit(store.GetFloat("negzero", 1.0f)));
  EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetString("utf8"), "Zo\xc3\xab \xf0\x9f\x9a\x97");
  // Reading the text would prove nothing, since a missing key gives an empty string as well.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString(hostileKey), "v");
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetString("big"), big);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, PreferenceStoreTest, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return info.param; });

// Captures error lines of the global log for the duration of a test.
class LogCapture {
 public:
  // The old enabled state is read before logging is switched on. The sink holds a pointer to this
  // object, so the object must stay in place and alive until the destructor removes the sink.
  LogCapture() : _wasEnabled(Log::Global().IsEnabled()) {
    Log::Global().SetEnabled(true);
    Log::Global().SetSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
  }
  // An empty sink is installed, not the one that was there before, so captures must not be nested:
  // the inner one would leave the outer one deaf.
  ~LogCapture() {
    Log::Global().SetSink({});
    Log::Global().SetEnabled(_wasEnabled);
  }
  std::vector<std::string> errors;

 private:
  bool _wasEnabled;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(PreferenceStoreFile, CreatesPrefsSqliteInTheDataDir) {
  IoTempDir dir;
  // Neither directory level exists yet, so opening the store has to create both.
  const auto dataDir = dir.Path() / "nested" / "data";
  PreferenceStore store = PreferenceStore::OpenInDataDir(dataDir);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.sqlite"));
}

// An unreadable file used to leave the game on a memory store that dropped the session at quit.
TEST(PreferenceStoreFile, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts) {
  IoTempDir dir;
  const auto path = dir.Path() / "prefs.sqlite";
  const std::string garbage(4096, 'g');
  // The first round moves the bad file to the plain name; the second finds that name taken and
  // must use the one ending in ".2".
  for (const char* aside : {"prefs.sqlite.unreadable", "prefs.sqlite.unreadable.2"}) {
    SCOPED_TRACE(aside);
    // In the second round this removes the good store left by the first; in the first round there
    // is nothing to remove, which is not an error.
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << garbage;
    {
      LogCapture log;
      PreferenceStore store = PreferenceStore::Open(path);
      EXPECT_TRUE(store.IsPersistent());
      ASSERT_EQ(log.errors.size(), 1u);
      EXPECT_NE(log.errors[0].find(aside), std::string::npos) << log.errors[0];
      store.SetInt("k", 1);
      EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadAll(dir.Path() / aside), garbage) << "kept, never deleted";
    EXPECT_EQ(PreferenceStore::Open(path).GetInt("k"), 1) << "the session's progress reached the fresh file";
  }
  EXPECT_EQ(ReadAll(dir.Path() / "prefs.sqlite.unreadable"), garbage) << "an earlier one is not replaced";
}

TEST(PreferenceStoreFile, AFileThatCannotBeCreatedFallsBackToMemory) {
  IoTempDir dir;
  // An ordinary file stands where a directory is needed, so nothing can be created below it.
  const auto blocker = dir.Path() / "file";
  std::ofstream(blocker) << "x";
  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(blocker / "prefs.sqlite");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(log.errors.size(), 1u);
  store.SetInt("k", 1);
  EXPECT_EQ(store.GetInt("k"), 1);
  // Saving succeeds on the memory fallback too, so callers learn that nothing will last from
  // IsPersistent, not from this result.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(ReadAll(blocker), "x");
}

// A backend whose storage can be made to fail.
class FlakyBackend : public IPreferenceBackend {
 public:
  IoResult<PreferenceMap> LoadAll() override {
    if (failLoad) return IoResult<PreferenceMap>::Failure("disk unreadable");
    return memory.LoadAll();
  }
  IoStatus Commit(const PreferenceChanges& changes) override {
    // Counted before the failure check, so refused attempts count as well, while lastChanges holds
    // only a commit that was let through.
    ++commits;
    if (failCommit) return IoStatus::Failure("disk full");
    lastChanges = changes;
    return memory.Commit(changes);
  }
  // Stays true even when loading fails, so a store that reports false has decided that for itself.
  bool IsPersistent() const override { return true; }

  bool failLoad = false;
  bool failCommit = false;
  int commits = 0;
  PreferenceChanges lastChanges;
  MemoryPreferenceBackend memory;
};

TEST(PreferenceStoreFile, FailedSaveKeepsChangesPendingForTheNextSave) {
  auto backend = std::make_shared<FlakyBackend>();
  PreferenceStore store(backend);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());

  store.DeleteAll();
  store.SetString("b", "2");
  backend->failCommit = true;
  {
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.errors.size(), 1u);
  }
  EXPECT_TRUE(store.HasUnsavedChanges());
  // The failed commit left storage alone: "a" is still there although the store has already
  // cleared it.
  EXPECT_EQ(backend->memory.Stored().count("a"), 1u);

  backend->failCommit = false;
  store.SetString("c", "3");
  ASSERT_TRUE(store.Save());
  // The clear from before the failure is still part of the batch, along with "b" from then and "c"
  // set since, which makes two entries.
  EXPECT_TRUE(backend->lastChanges.ClearAll);
  EXPECT_EQ(backend->lastChanges.Entries.size(), 2u);
  const PreferenceMap expected = {{"b", std::string("2")}, {"c", std::string("3")}};
  EXPECT_EQ(backend->memory.Stored(), expected);

  // Nothing changed: no transaction at all.
  const int commits = backend->commits;
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(backend->commits, commits);
}

TEST(PreferenceStoreFile, UnreadableBackendIsNeverWrittenTo) {
  auto backend = std::make_shared<FlakyBackend>();
  // Must be set before the store is built, because the store loads in its constructor.
  backend->failLoad = true;
  LogCapture log;
  PreferenceStore store(backend);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(log.errors.size(), 1u);
  store.SetInt("a", 1);
  // The save succeeds, yet the commit count stays at 0: the store has let go of the backend, so
  // data it could not read is not overwritten.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(backend->commits, 0);
}

}  // namespace
}  // namespace orvane::platform
