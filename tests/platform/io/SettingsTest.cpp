/*
 * Checks a settings reader that takes a flat JSON object of texts and numbers and lets environment
 * variables override it. One test holds the shipped configuration file to its expected shape; the
 * others load small JSON texts and check name mapping, conversion, defaults and refusal of bad
 * input. Overrides are set through a scoped helper that restores the environment, since that is
 * shared by the whole process.
 */
#include "platform/io/Settings.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>

#include "IoTempDir.h"
#include "platform/io/Crypto.h"

namespace orvane::platform {
namespace {

using iotest::IoTempDir;

// Sets an environment variable for the duration of a test.
class ScopedEnv {
 public:
  // The old value is copied before the change, because the pointer from getenv may no longer be
  // valid after setenv. A null value removes the variable, which differs from setting it to an
  // empty text.
  ScopedEnv(const std::string& name, const char* value) : _name(name) {
    if (const char* old = ::getenv(name.c_str())) _old = old;
    if (value != nullptr) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name.c_str(), _old->c_str(), 1);
    } else {
      ::unsetenv(_name.c_str());
    }
  }

 private:
  std::string _name;
  std::optional<std::string> _old;
};

// Empty text passes, so the callers check the length as well.
bool IsAsciiLetters(const std::string& text) {
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

TEST(Settings, ShippedGameConfigHoldsEveryKeyInItsShape) {
  Settings settings;
  IoStatus loaded = settings.Load(ORVANE_SOURCE_DIR "/assets/config/game.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  for (const char* key : {"ServerUrl", "HashPrefix", "RecordSalt", "LegacyPassword", "LegacySalt",
                          "InterstitialAdUnitId", "RewardedAdUnitId", "BannerAdUnitId", "AdSdkKey", "StoreUrl",
                          "UpdateStoreUrl", "CaFile", "FacebookUserId", "FacebookUserName"}) {
    EXPECT_TRUE(settings.Has(key)) << key;
  }
  const std::string prefix = settings.GetString("HashPrefix");
  EXPECT_EQ(prefix.size(), 7u);
  EXPECT_TRUE(IsAsciiLetters(prefix));
  const std::string salt = settings.GetString("RecordSalt");
  EXPECT_EQ(salt.size(), 9u);
  EXPECT_TRUE(IsAsciiLetters(salt));
  EXPECT_EQ(settings.GetString("LegacyPassword").size(), 10u);
  // The 13 counts decoded bytes, not the characters of the Base64 text.
  auto legacySalt = Crypto::Base64Decode(settings.GetString("LegacySalt"));
  ASSERT_TRUE(legacySalt.ok());
  EXPECT_EQ(legacySalt.value.size(), 13u);
  const std::string url = settings.GetString("ServerUrl");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(url.rfind("https://", 0), 0u);
  EXPECT_EQ(url.back(), '/');
}

TEST(Settings, EnvironmentNamesUpperCaseAndReplaceOtherCharacters) {
  EXPECT_EQ(Settings::EnvironmentName("ServerUrl"), "ORVANE_SERVERURL");
  EXPECT_EQ(Settings::EnvironmentName("ad.unit-id 2"), "ORVANE_AD_UNIT_ID_2");
  // Replacement works byte by byte: the accented letter is two bytes in UTF-8 and becomes two
  // underscores.
  EXPECT_EQ(Settings::EnvironmentName("Caf\xc3\xa9"), "ORVANE_CAF__");
}

TEST(Settings, EnvironmentOverridesTheFileEvenWhenEmpty) {
  Settings settings;
  ASSERT_TRUE(settings.LoadText(R"({"OrvaneTestUrl":"file","OrvaneTestCount":3})").ok());
  {
    ScopedEnv url("ORVANE_ORVANETESTURL", "env");
    ScopedEnv count("ORVANE_ORVANETESTCOUNT", "");
    ScopedEnv only("ORVANE_ORVANETESTONLY", "5");
    EXPECT_EQ(settings.GetString("OrvaneTestUrl"), "env");
    // An empty variable still counts as set, so neither the file's 3 nor the default "x" appears.
    // As a number it cannot be converted, which gives -1.
    EXPECT_EQ(settings.GetString("OrvaneTestCount", "x"), "");
    EXPECT_EQ(settings.GetInt("OrvaneTestCount", -1), -1);
    EXPECT_TRUE(settings.Has("OrvaneTestOnly"));
    EXPECT_EQ(settings.GetInt("OrvaneTestOnly"), 5);
  }
  // The file's values return as soon as the variables are gone, without a reload, so the
  // environment is consulted on each read.
  EXPECT_EQ(settings.GetString("OrvaneTestUrl"), "file");
  EXPECT_EQ(settings.GetInt("OrvaneTestCount"), 3);
  EXPECT_FALSE(settings.Has("OrvaneTestOnly"));
}

TEST(Settings, NumbersAndTextConvertOrFallBackToTheDefault) {
  Settings settings;
  ASSERT_TRUE(settings.LoadText(R"({"Int":15,"Real":2.9,"Neg":-2.9,"Text":"42","Word":"abc","Huge":1e12,)"
                                R"("Small":0.8,"Spaced":" 7"})")
                  .ok());
  EXPECT_EQ(settings.GetInt("Int"), 15);
  EXPECT_EQ(settings.GetString("Int"), "15");
  // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
  // -3.
  EXPECT_EQ(settings.GetInt("Real"), 2);
  EXPECT_EQ(settings.GetInt("Neg"), -2);
  EXPECT_EQ(settings.GetDouble("Real"), 2.9);
  EXPECT_EQ(settings.GetInt("Text"), 42);
  EXPECT_EQ(settings.GetDouble("Text"), 42.0);
  EXPECT_EQ(settings.GetInt("Word", 9), 9);
  EXPECT_EQ(settings.GetDouble("Word", 0.5), 0.5);
  // 1e12 does not fit a 32-bit int, so the default is returned instead of a wrapped number.
  EXPECT_EQ(settings.GetInt("Huge", 9), 9);
  EXPECT_EQ(settings.GetDouble("Small"), 0.8);
  // A leading space makes the text no number, although strtol would skip it.
  EXPECT_EQ(settings.GetInt("Spaced", 9), 9);
  EXPECT_EQ(settings.GetString("Missing", "dflt"), "dflt");
  EXPECT_EQ(settings.GetInt("Missing", 4), 4);
}

TEST(Settings, BadFilesAreRefusedAndKeepThePreviousValues) {
  IoTempDir dir;
  Settings settings;
  ASSERT_TRUE(settings.LoadText(R"({"Key":"kept"})").ok());
  // A missing comma, roots that are not objects, empty text, and values that are neither text nor
  // number.
  const char* bad[] = {
      R"({"HashPrefix":"abcdefg" "x":1})", "[]", "\"text\"", "", R"({"Flag":true})", R"({"Nested":{"a":1}})",
      R"({"List":[1]})", R"({"Nothing":null})",
  };
  for (const char* text : bad) {
    IoStatus status = settings.LoadText(text);
    EXPECT_FALSE(status.ok()) << text;
    // The first bad text contains this value; the error message must not repeat what the file
    // holds.
    EXPECT_EQ(status.error.find("abcdefg"), std::string::npos) << status.error;
    EXPECT_EQ(settings.GetString("Key"), "kept") << text;
  }
  EXPECT_FALSE(settings.Load(dir.Path() / "missing.json").ok());
  const auto file = dir.Path() / "game.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(file) << R"({"Key":"from file"})";
  ASSERT_TRUE(settings.Load(file).ok());
  EXPECT_EQ(settings.GetString("Key"), "from file");
}

}  // namespace
}  // namespace orvane::platform
