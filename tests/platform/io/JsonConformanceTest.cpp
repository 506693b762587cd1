#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::platform {
namespace {

struct AnyObject {
  ORVANE_RECORD()
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The public parser conformance corpus lives beside the project, never inside it.
TEST(JsonConformance, ParsesRefusesAndSurvivesTheJsonTestSuite) {
  const std::filesystem::path folder = ORVANE_SOURCE_DIR "/../shared/testdata/JSONTestSuite/test_parsing";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "JSONTestSuite corpus not found at " << folder;

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  int accepted = 0;
  int refused = 0;
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    const std::string text = ReadFile(path);
    // Two of the refused files are 100000 levels deep; parse each file once to keep this quick.
    switch (name.front()) {
      case 'y': {
        JsonResult<Json::Value> parsed = Json::Parse(text);
        ASSERT_TRUE(parsed.ok()) << name << ": " << parsed.error;
        JsonResult<AnyObject> decoded = Json::FromValue<AnyObject>(parsed.value);
        if (parsed.value.is_object()) {
          EXPECT_TRUE(decoded.ok()) << name << ": " << decoded.error;
        } else {
          EXPECT_EQ(decoded.error, "not a JSON object") << name;
        }
        // What we write must read back as the same value.
        auto again = Json::Parse(Json::Dump(parsed.value));
        ASSERT_TRUE(again.ok()) << name;
        EXPECT_EQ(Json::Dump(again.value), Json::Dump(parsed.value)) << name;
        ++accepted;
        break;
      }
      case 'n':
        // Refused by the parser itself, not just for not being an object.
        EXPECT_FALSE(Json::Parse(text).ok()) << name;
        ++refused;
        break;
      default: {
        // Implementation-defined: accepting or refusing are both fine; crashing or throwing is not.
        JsonResult<AnyObject> decoded = Json::FromJson<AnyObject>(text);
        EXPECT_TRUE(decoded.ok() || !decoded.error.empty()) << name;
        break;
      }
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvane::platform
