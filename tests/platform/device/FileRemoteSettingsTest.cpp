/*
 * Tests integer settings read from remote-settings.json, which Start loads and Refresh loads
 * again. The fixture counts update events, so each test can tell a load that took effect from one
 * that was refused. Warnings are counted through the captured log.
 */
#include "platform/device/desktop/FileRemoteSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/CapturedLog.h"
#include "platform/device/DeviceTestDir.h"

namespace orvane::platform::desktop {
namespace {

using devicetest::CapturedLog;
using devicetest::DeviceTestDir;

class FileRemoteSettingsTest : public ::testing::Test {
 protected:
  FileRemoteSettingsTest() : settings(dir.Path(), log.Log()) {
    settings.OnUpdated().Add([this]() { ++updates; });
  }

  // The folder and the log come before settings because its constructor uses them, and they are
  // destroyed after it.
  DeviceTestDir dir;
  CapturedLog log;
  FileRemoteSettings settings;
  int updates = 0;
};

TEST_F(FileRemoteSettingsTest, StartReadsIntegersAndNotifiesOnce) {
  dir.Write("remote-settings.json", R"({"AbTestValue": 2, "Timeout": 30, "ConnectionTimeout": -1})");
  EXPECT_EQ(settings.GetInt("Timeout", 15), 15);  // nothing before Start

  settings.Start();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(settings.GetInt("AbTestValue", 1), 2);
  EXPECT_EQ(settings.GetInt("Timeout", 15), 30);
  EXPECT_EQ(settings.GetInt("ConnectionTimeout", 10), -1);
  EXPECT_TRUE(settings.HasKey("Timeout"));
  EXPECT_FALSE(settings.HasKey("Missing"));
  EXPECT_EQ(settings.GetInt("Missing", 7), 7);
}

TEST_F(FileRemoteSettingsTest, NoFileMeansNoValuesAndNoNotification) {
  // A missing file is a normal state, so it brings neither an event nor a warning.
  settings.Start();
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(settings.HasKey("Timeout"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(FileRemoteSettingsTest, BadFileIsReportedOnceAndLeavesEarlierValues) {
  dir.Write("remote-settings.json", R"({"Timeout": 30})");
  settings.Start();
  ASSERT_EQ(updates, 1);

  // This one is well-formed JSON, but nested 100000 levels deep. It must be refused like the
  // others, without exhausting the stack.
  const std::string deep = "{\"Timeout\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& bad : {std::string("{\"Timeout\": "), std::string("[30]"), std::string("\"text\""),
                                 std::string(), deep}) {
    SCOPED_TRACE(bad.substr(0, 20));
    dir.Write("remote-settings.json", bad);
    settings.Refresh();
    // A refused file changes nothing: no event, and the 30 from the first load stays.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(settings.GetInt("Timeout", 15), 30);
  }
  // Five bad reads in a row give a single warning between them.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  // A good file again clears the report and brings the new values.
  dir.Write("remote-settings.json", R"({"Timeout": 5})");
  settings.Refresh();
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(settings.GetInt("Timeout", 15), 5);
}

TEST_F(FileRemoteSettingsTest, ValuesThatAreNotIntsAreSkipped) {
  // The last two numbers are whole but do not fit a 32-bit int, whose range ends at 2147483647 and
  // -2147483648. They are skipped, not clamped or wrapped.
  dir.Write("remote-settings.json",
            R"({"Timeout": 30, "f": 1.5, "s": "4", "b": true, "n": null, "big": 3000000000, "neg": -3000000000,
                "o": {"x": 1}})");
  settings.Start();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(settings.GetInt("Timeout", 0), 30);
  for (const char* key : {"f", "s", "b", "n", "big", "neg", "o"}) {
    EXPECT_FALSE(settings.HasKey(key)) << key;
  }
  // Seven skipped values share one warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(FileRemoteSettingsTest, ARefreshReplacesTheWholeSet) {
  dir.Write("remote-settings.json", R"({"Timeout": 30, "AbTestValue": 2})");
  settings.Start();
  // AbTestValue is missing from the new file, so it must disappear and not linger from the first
  // load.
  dir.Write("remote-settings.json", R"({"Timeout": 20})");
  settings.Refresh();
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(settings.GetInt("Timeout", 0), 20);
  EXPECT_FALSE(settings.HasKey("AbTestValue"));
}

}  // namespace
}  // namespace orvane::platform::desktop
