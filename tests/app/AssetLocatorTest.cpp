/*
 * Checks the order in which AssetLocator looks for the assets folder, using a throwaway tree in
 * the temp folder. Most tests fill an Inputs by hand, so the result does not depend on where they
 * run; one reads the real process to check the built-in default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/AssetLocator.h"

namespace orvane::app {
namespace {

namespace fs = std::filesystem;

// <root>/build/orvane next to <root>/assets, as a build folder in the checkout.
class AssetLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps runs at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("orvane-assets-" + std::to_string(rd()));
    fs::create_directories(root / "build" / "sub");
    fs::create_directories(root / "assets");
    fs::create_directories(root / "elsewhere" / "assets");
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed cleanup without throwing.
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(AssetLocatorTest, SearchOrder) {
  AssetLocator::Inputs in;
  // root/assets and root/elsewhere/assets both exist, so the result shows that the executable's
  // folder is tried before the current one.
  in.executableDir = root / "build";
  in.currentDir = root / "elsewhere";
  EXPECT_EQ(AssetLocator::Find(in), root / "assets");

  in.executableDir = root / "build" / "sub";  // two levels down
  EXPECT_EQ(AssetLocator::Find(in), root / "assets");

  // One and two levels up give elsewhere/deep/er/assets and elsewhere/deep/assets, and neither
  // exists.
  in.executableDir = root / "elsewhere" / "deep" / "er" / "still";  // too deep: the current folder
  EXPECT_EQ(AssetLocator::Find(in), root / "elsewhere" / "assets");

  // root/build has no assets folder, so nothing is found until buildDefault is set.
  in.currentDir = root / "build";
  EXPECT_FALSE(AssetLocator::Find(in).has_value());
  in.buildDefault = root / "assets";
  EXPECT_EQ(AssetLocator::Find(in), root / "assets");
}

// Near the top of the tree "../assets" and "../../assets" are one folder: it is named once.
TEST_F(AssetLocatorTest, EachFolderIsLookedAtOnce) {
  AssetLocator::Inputs in;
  in.executableDir = root;
  in.currentDir = root.parent_path();
  in.buildDefault = root.parent_path() / "assets";
  const auto candidates = AssetLocator::Candidates(in);
  // The current folder and buildDefault lead to the same folder as ../assets, which leaves three.
  // ASSERT stops the test here on a wrong size, since the next lines index the list.
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], (root / ".." / "assets").lexically_normal());
  EXPECT_EQ(candidates[1], (root / ".." / ".." / "assets").lexically_normal());
  EXPECT_EQ(candidates[2], (root / ".." / "share" / AssetLocator::InstalledFolderName).lexically_normal());
}

// A build folder outside the source tree used to stop at once: nothing was found.
TEST_F(AssetLocatorTest, TheBuildsOwnSourceTreeIsTheLastFallback) {
  const AssetLocator::Inputs in = AssetLocator::Inputs::FromProcess("orvane");
  ASSERT_TRUE(in.buildDefault.has_value());
  // weakly_canonical lets different spellings of one path compare equal.
  EXPECT_EQ(fs::weakly_canonical(*in.buildDefault), fs::weakly_canonical(fs::path(ORVANE_SOURCE_DIR) / "assets"));
}

TEST_F(AssetLocatorTest, TheInstalledLayoutIsFoundFromBin) {
  // The prefix lies two folders below root, so ../../assets from bin is root/opt/assets and does
  // not hit root/assets.
  const fs::path prefix = root / "opt" / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "orvane-drive");
  AssetLocator::Inputs in;
  in.executableDir = prefix / "bin";
  in.currentDir = prefix;
  EXPECT_EQ(AssetLocator::Find(in), prefix / "share" / "orvane-drive");
}

TEST_F(AssetLocatorTest, EnvironmentWinsAndIsNotPassedOverWhenWrong) {
  AssetLocator::Inputs in;
  in.executableDir = root / "build";
  in.environment = root / "elsewhere" / "assets";
  EXPECT_EQ(AssetLocator::Find(in), root / "elsewhere" / "assets");
  // root/assets could still be reached from executableDir, yet a wrong environment path ends the
  // search with nothing.
  in.environment = root / "missing";
  EXPECT_FALSE(AssetLocator::Find(in).has_value());
}

}  // namespace
}  // namespace orvane::app
