/*
 * Checks CredentialStore on real files in a temporary folder: what is stored, who may read it and
 * what is said when something fails. Opening a second store on the same folder proves that values
 * come from disk and not from memory. A scoped listener on the global log collects messages while
 * failures are provoked, so the tests can show that a problem is reported without its secret.
 */
#include "platform/io/CredentialStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "IoTempDir.h"
#include "platform/core/Log.h"

namespace orvane::platform {
namespace {

using iotest::IoTempDir;

// Returns 0 when the file cannot be examined, which fails a comparison with 0600. The mask drops
// the file type and keeps the special bits along with the nine access bits.
mode_t PermissionsOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Collects every log line, to prove secrets never reach it.
class LogLines {
 public:
  // The old setting is saved by the initialiser before the body turns logging on. The sink holds
  // this object's address, so the object must stay where it is while it listens.
  LogLines() : _wasEnabled(Log::Global().IsEnabled()) {
    Log::Global().SetEnabled(true);
    Log::Global().SetSink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
  }
  ~LogLines() {
    // The sink goes first, because a later message would otherwise be written into a destroyed
    // vector.
    Log::Global().SetSink({});
    Log::Global().SetEnabled(_wasEnabled);
  }
  bool Mentions(std::string_view text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  bool _wasEnabled;
};

TEST(CredentialStore, RoundTripsSecretsAcrossInstances) {
  IoTempDir dir;
  const auto dataDir = dir.Path() / "data";
  {
    CredentialStore store(dataDir);
    EXPECT_FALSE(store.Get("password").has_value());
    // Deleting a name that was never stored counts as success: the wanted state already holds.
    EXPECT_TRUE(store.Delete("password"));
    ASSERT_TRUE(store.Set("password", "first"));
    // Overwrites the first value with a quote, a backslash, a newline and a two-byte UTF-8 letter,
    // which must all come back unchanged.
    ASSERT_TRUE(store.Set("password", "p\"a\\ss\nw\xc3\xb6rd"));
    ASSERT_TRUE(store.Set("token", ""));
  }
  CredentialStore store(dataDir);
  EXPECT_EQ(store.Get("password"), std::optional<std::string>("p\"a\\ss\nw\xc3\xb6rd"));
  // A stored empty string is a value, distinct from a name that is missing.
  EXPECT_EQ(store.Get("token"), std::optional<std::string>(""));
  ASSERT_TRUE(store.Delete("password"));
  EXPECT_FALSE(CredentialStore(dataDir).Get("password").has_value());
  EXPECT_TRUE(CredentialStore(dataDir).Get("token").has_value());
}

TEST(CredentialStore, FileIsOwnerOnlyWhateverTheUmask) {
  IoTempDir dir;
  // With a umask of 0 the system removes no permission bits, so 0600 can only come from the store
  // itself.
  const mode_t previous = ::umask(0);
  CredentialStore store(dir.Path());
  // The result is kept and asserted later because a failing ASSERT leaves the function, and the
  // umask applies to the whole process until restored.
  const bool stored = store.Set("password", "secret");
  ::umask(previous);
  ASSERT_TRUE(stored);
  EXPECT_EQ(PermissionsOf(store.FilePath()), 0600u);

  // An existing file with loose permissions is replaced by an owner-only one on the next write.
  ::chmod(store.FilePath().c_str(), 0644);
  ASSERT_TRUE(store.Set("password", "other"));
  EXPECT_EQ(PermissionsOf(store.FilePath()), 0600u);

  // Nothing but the file itself is left in the folder.
  std::vector<std::string> names;
  // Lists the whole folder, so a leftover temporary file from either write would show up.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"credentials"});
}

TEST(CredentialStore, FailuresAreReportedWithoutTheSecret) {
  IoTempDir dir;
  const auto blocker = dir.Path() / "not-a-folder";
  // The temporary stream closes at the end of this statement, leaving a plain file where a store
  // expects its folder.
  std::ofstream(blocker) << "x";
  LogLines log;
  CredentialStore blocked(blocker);
  EXPECT_FALSE(blocked.Set("password", "hunter2-secret"));
  EXPECT_FALSE(blocked.Get("password").has_value());

  CredentialStore store(dir.Path());
  ASSERT_TRUE(store.Set("password", "kept-secret"));
  // The byte ff does not occur in UTF-8, so this value is refused and the one stored before must
  // survive.
  EXPECT_FALSE(store.Set("password", "bad\xff-secret"));
  EXPECT_EQ(store.Get("password"), std::optional<std::string>("kept-secret"));

  // Without this check the next one would also pass if nothing had been logged at all.
  EXPECT_FALSE(log.lines.empty());
  // The three values used above share the word "secret", so one search covers them.
  EXPECT_FALSE(log.Mentions("secret"));
}

TEST(CredentialStore, UnreadableFileReadsAsEmptyAndIsReplacedOnWrite) {
  IoTempDir dir;
  CredentialStore store(dir.Path());
  std::ofstream(store.FilePath()) << "{not json";
  LogLines log;
  EXPECT_FALSE(store.Get("password").has_value());
  // A damaged file must not block new values: the write replaces it, and a new store can read the
  // result.
  ASSERT_TRUE(store.Set("password", "fresh"));
  EXPECT_EQ(CredentialStore(dir.Path()).Get("password"), std::optional<std::string>("fresh"));
}

}  // namespace
}  // namespace orvane::platform
