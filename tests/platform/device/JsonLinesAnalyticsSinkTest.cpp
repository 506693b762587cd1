/*
 * Runs JsonLinesAnalyticsSink against a temporary folder and checks the lines it appends to
 * analytics.jsonl, one JSON object per call. Results of the dependency check travel through a
 * MainThread queue that the test drains by hand, so a status can be seen missing before Drain and
 * present after it. The failure cases put a plain file where the data folder should be and count
 * what reaches the captured log.
 */
#include "platform/device/desktop/JsonLinesAnalyticsSink.h"

#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/device/CapturedLog.h"
#include "platform/device/DeviceTestDir.h"

namespace orvane::platform::desktop {
namespace {

using devicetest::CapturedLog;
using devicetest::DeviceTestDir;
using Json = nlohmann::ordered_json;

// Json::parse throws on malformed text, so reading the file back also proves that each line is
// valid JSON by itself.
std::vector<Json> ReadLines(const DeviceTestDir& dir) {
  std::vector<Json> lines;
  for (const auto& text : dir.Lines("analytics.jsonl")) lines.push_back(Json::parse(text));
  return lines;
}

TEST(JsonLinesAnalyticsSinkTest, EachSinkWritesItsOwnLinePerEventWithOrderedParameters) {
  DeviceTestDir dir;
  MainThread mainThread;
  JsonLinesAnalyticsSink analytics(dir.Path(), "analytics", mainThread);
  JsonLinesAnalyticsSink runtime(dir.Path(), "runtime", mainThread);
  const AnalyticsParameters parameters{{"level", std::int64_t{12}}, {"level_version", 0.5}, {"a", "text"}};

  analytics.LogEvent("level_end", parameters);
  runtime.LogEvent("level_end", parameters);
  analytics.LogCrashLine("ShowNoConnectionPopup");
  analytics.SetUserId("u-1");
  analytics.SetUserProperty("segment", "3");

  auto lines = ReadLines(dir);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["sink"], "analytics");
  EXPECT_EQ(lines[1]["sink"], "runtime");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i]["event"], "level_end");
    EXPECT_TRUE(lines[i]["ts"].is_string());
    // Comparing the dumped text checks the order too: ordered_json keeps keys as written, while a
    // sorting writer would put "a" first.
    EXPECT_EQ(lines[i]["params"].dump(), R"({"level":12,"level_version":0.5,"a":"text"})");
  }
  EXPECT_EQ(lines[2]["type"], "crash_log");
  EXPECT_EQ(lines[2]["line"], "ShowNoConnectionPopup");
  EXPECT_EQ(lines[3]["userId"], "u-1");
  EXPECT_EQ(lines[4]["name"], "segment");
  EXPECT_EQ(lines[4]["value"], "3");
}

TEST(JsonLinesAnalyticsSinkTest, BadTextInAnEventStillGivesOneValidLine) {
  DeviceTestDir dir;
  MainThread mainThread;
  JsonLinesAnalyticsSink sink(dir.Path(), "analytics", mainThread);
  // \xC3 opens a two-byte UTF-8 sequence that \x28 cannot finish, so the value is not valid UTF-8.
  // The newline and the quote would split or break the line if they were written unescaped.
  sink.LogEvent("clicked\n", {{"clickableName", std::string("bad \xC3\x28 utf8\"")}});

  auto lines = ReadLines(dir);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "clicked\n");
}

TEST(JsonLinesAnalyticsSinkTest, DependencyCheckReportsOnTheMainThreadQueue) {
  struct Case {
    const char* name;
    bool blocked;
    AnalyticsDependencyStatus expected;
  };
  for (const Case& c : {Case{"writable", false, AnalyticsDependencyStatus::Available},
                        Case{"blocked", true, AnalyticsDependencyStatus::UnavailablePermission}}) {
    SCOPED_TRACE(c.name);
    DeviceTestDir dir;
    dir.Write("blocked", "x");
    // The blocked case names a regular file, so no folder can be made there. The other case names
    // two levels that do not exist yet and still expects Available.
    const auto dataDir = c.blocked ? dir.Path() / "blocked" : dir.Path() / "new" / "data";
    MainThread mainThread;
    CapturedLog log;
    // Declared outside the sink's block because the callback writes to it in Drain, after the sink
    // is gone.
    std::optional<AnalyticsDependencyStatus> status;
    {
      JsonLinesAnalyticsSink sink(dataDir, "analytics", mainThread, log.Log());
      sink.CheckDependencies([&](AnalyticsDependencyStatus s) { status = s; });
      EXPECT_FALSE(status.has_value());
    }  // the sink waits for its check before it goes
    // Waiting for the check must not deliver the answer: it stays queued until the main thread
    // drains.
    EXPECT_FALSE(status.has_value());
    mainThread.Drain();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, c.expected);
  }
}

TEST(JsonLinesAnalyticsSinkTest, UnwritableFileIsReportedOnceNotPerEvent) {
  DeviceTestDir dir;
  dir.Write("blocked", "x");
  MainThread mainThread;
  CapturedLog log;
  JsonLinesAnalyticsSink sink(dir.Path() / "blocked", "analytics", mainThread, log.Log());
  sink.LogEvent("a", {});
  sink.LogEvent("b", {});
  sink.LogCrashLine("c");
  // Three writes fail here, two events and a crash line, and together they leave one error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace orvane::platform::desktop
