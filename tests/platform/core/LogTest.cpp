/*
 * Checks message routing and file writing separately. Log passes accepted messages to two sinks,
 * which the test replaces with vectors to see what each one receives. LogFile writes below a
 * temporary folder and its text is read back from disk, so line format, restarts and rotation are
 * judged by what actually arrived.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/LogFile.h"
#include "platform/io/IoTempDir.h"

namespace orvane::platform {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Switching the log off at boot used to drop warnings and errors as well.
TEST(Log, SwitchedOffDropsOnlyDebugLines) {
  Log log;
  std::vector<std::string> out;
  std::vector<std::string> file;
  log.SetSink([&](LogLevel, std::string_view m) { out.emplace_back(m); });
  log.SetFileSink([&](LogLevel, std::string_view m) { file.emplace_back(m); });
  log.SetEnabled(false);
  log.Debug("d");
  log.Warning("w");
  log.Error("e");
  EXPECT_EQ(out, (std::vector<std::string>{"w", "e"}));
  EXPECT_EQ(file, (std::vector<std::string>{"w", "e"}));

  log.SetEnabled(true);
  log.Debug("d2");
  EXPECT_EQ(out.back(), "d2");
  EXPECT_EQ(file.back(), "e") << "the file never gets debug lines";
}

TEST(LogFile, WritesOneStampedLinePerEntry) {
  iotest::IoTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const auto path = dir.Path() / LogFile::FileName;
  {
    // The inner scope destroys this LogFile before a second one opens the same path, as a restart
    // would.
    LogFile file(path);
    file.Append(LogLevel::Error, "level 7 broken\nsecond line");
    file.Append(LogLevel::Warning, "bad remote settings");
  }
  LogFile reopened(path);
  reopened.Append(LogLevel::Error, "after restart");
  const std::string text = ReadAll(path);
  // The newline inside the message has become a space, so one entry still takes one line.
  EXPECT_NE(text.find(" error: level 7 broken second line\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" warning: bad remote settings\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error: after restart\n"), std::string::npos) << "appends across starts";
  EXPECT_EQ(text.substr(0, 2), "20") << "starts with the UTC date";
}

TEST(LogFile, RotatesAndStaysBounded) {
  iotest::IoTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const auto path = dir.Path() / LogFile::FileName;
  const std::uintmax_t limit = 1000;
  LogFile file(path, limit, 2);
  // The messages alone come to 4390 bytes, more than three files of 1000 can hold, so the oldest
  // entries have to go.
  for (int i = 0; i < 500; ++i) file.Append(LogLevel::Error, "entry " + std::to_string(i));

  EXPECT_LE(std::filesystem::file_size(path), limit);
  ASSERT_TRUE(std::filesystem::exists(path.string() + ".1"));
  ASSERT_TRUE(std::filesystem::exists(path.string() + ".2"));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".3"));
  EXPECT_LE(std::filesystem::file_size(path.string() + ".1"), limit);
  // The LogFile is still open here, so an entry has to reach the file without waiting for the
  // destructor.
  EXPECT_NE(ReadAll(path).find("entry 499\n"), std::string::npos) << "the newest entry is in the current file";
}

}  // namespace
}  // namespace orvane::platform
